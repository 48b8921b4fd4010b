/*
 * Drives the shared SoundEngine and checks it from three sides: the calls recorded in SoundLog,
 * the playback state that the silent backend reports, and the messages written to Log. The fixture
 * writes small sound files into a temporary folder, makes that folder the asset root and resets
 * the engine, so effect ids count from 1 and log times from 0. Tests move time by advancing Clock,
 * which lets entry times and music positions be compared with frame counts. Calls go through the
 * engine, and their effect is then read back from the backend or the logs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "SoundFiles.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/SilentSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/audio/SoundLog.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Seconds per frame, so step(90) stands for 1.5 s of play.
constexpr double kFrame = 1.0 / 60;

class SoundEngineTest : public ::testing::Test {
  protected:
    // The clock, the logs, the file lookup and the engine are shared by the whole process, so each
    // is put back to its start here instead of keeping what the previous test left.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Clock::reset();
        SoundLog::clear();
        // The process id keeps two test runs on one machine from writing to and deleting the same
        // folder.
        root_ = fs::temp_directory_path() / ("wheelora-sound-" + std::to_string(::getpid()));
        fs::create_directories(root_);
        // The contents have to be whole because the silent backend checks each file. Every stream
        // is a temporary that closes at the end of its statement, so the bytes are on disk before
        // the engine looks for them.
        for (const char* name : {"pubbicycle.mp3", "theme.mp3", "other.mp3"})
            std::ofstream(root_ / name, std::ios::binary) << testing::silentMp3(3);
        std::ofstream(root_ / "click.wav", std::ios::binary) << testing::toneWav(0.1);
        FileUtils::shared().reset();
        FileUtils::shared().setAssetRoot(root_.string());
        SoundEngine::shared().reset();
    }
    // The engine and the asset root are reset before the folder is deleted, so neither still
    // refers to it when the files go.
    void TearDown() override {
        SoundEngine::shared().reset();
        FileUtils::shared().reset();
        fs::remove_all(root_);
        Log::setEcho(true);
    }
    // Moves the clock alone, one frame at a time; no scene or scheduler runs.
    static void step(int frames) {
        for (int k = 0; k < frames; ++k) Clock::advance(kFrame);
    }
    // Dereferences without a null check, so it is only for tests that keep a silent backend
    // installed.
    SilentSoundBackend& silent() { return *SoundEngine::shared().silentBackend(); }
    fs::path root_;
};

TEST_F(SoundEngineTest, LogRecordsEveryCallWithTheClock) {
    SoundEngine& s = SoundEngine::shared();
    s.preloadEffect("click.wav");
    step(3);
    unsigned id = s.playEffect("pubbicycle.mp3");
    s.stopEffect(id);
    s.unloadEffect("click.wav");
    s.stopAllEffects();
    step(60);
    s.preloadBackgroundMusic("theme.mp3");
    s.playBackgroundMusic("theme.mp3", true);
    s.pauseBackgroundMusic();
    s.resumeBackgroundMusic();
    s.stopBackgroundMusic();

    // One row for each engine call, in call order. Fields a call has no use for are expected at
    // "", 0 or false. Three frames and then sixty more put the music calls at 63 * kFrame, which
    // is 1.05 s.
    struct Expected {
        double t;
        const char* op;
        const char* file;
        unsigned id;
        bool loop;
    } expected[] = {
        {0, "preloadEffect", "click.wav", 0, false},
        {3 * kFrame, "playEffect", "pubbicycle.mp3", 1, false},
        {3 * kFrame, "stopEffect", "", 1, false},
        {3 * kFrame, "unloadEffect", "click.wav", 0, false},
        {3 * kFrame, "stopAllEffects", "", 0, false},
        {63 * kFrame, "preloadBackgroundMusic", "theme.mp3", 0, false},
        {63 * kFrame, "playBackgroundMusic", "theme.mp3", 0, true},
        {63 * kFrame, "pauseBackgroundMusic", "", 0, false},
        {63 * kFrame, "resumeBackgroundMusic", "", 0, false},
        {63 * kFrame, "stopBackgroundMusic", "", 0, false},
    };
    std::vector<SoundLog::Entry> entries = SoundLog::entries();
    // A wrong size has to end the test here, as the loop below indexes the table by the number of
    // entries.
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // Adding up frames and multiplying them can round differently, hence the tolerance.
        EXPECT_NEAR(entries[k].t, expected[k].t, 1e-9) << k;
        EXPECT_EQ(entries[k].op, expected[k].op) << k;
        EXPECT_EQ(entries[k].file, expected[k].file) << k;
        EXPECT_EQ(entries[k].id, expected[k].id) << k;
        EXPECT_EQ(entries[k].loop, expected[k].loop) << k;
    }
    // click.wav was preloaded and unloaded but not played, so the count has to match the operation
    // and the file together.
    EXPECT_EQ(SoundLog::count("playEffect", "pubbicycle.mp3"), 1);
    EXPECT_EQ(SoundLog::count("playEffect", "click.wav"), 0);
    EXPECT_EQ(SoundLog::count("stopEffect"), 1);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SoundEngineTest, JsonLinesAreTakenOnceAndEscaped) {
    // The time has to come out as 12.35, without the extra digits of its binary value.
    Clock::advance(12.35);
    SoundEngine::shared().playEffect("pubbicycle.mp3");
    // No such file exists, yet the call is recorded and takes id 2. The newline in the name must
    // be escaped, or this entry would spread over two lines.
    SoundEngine::shared().playEffect("we\"ird\\name\n.mp3", true);
    EXPECT_EQ(SoundLog::takeJsonLines(),
              "{\"t\": 12.35, \"op\": \"playEffect\", \"file\": \"pubbicycle.mp3\", \"id\": 1, "
              "\"loop\": false}\n"
              "{\"t\": 12.35, \"op\": \"playEffect\", \"file\": \"we\\\"ird\\\\name\\n.mp3\", "
              "\"id\": 2, \"loop\": true}\n");
    EXPECT_EQ(SoundLog::takeJsonLines(), "");
    SoundEngine::shared().stopAllEffects();
    EXPECT_EQ(SoundLog::take().size(), 1u);
    EXPECT_EQ(SoundLog::entries().size(), 3u);  // take() does not forget for entries()

    SoundLog::Entry e;
    e.op = "stopBackgroundMusic";
    e.file = std::string("\x01\xe8\x87\xaa", 4);  // a control byte, then UTF-8 passed as is
    EXPECT_EQ(SoundLog::toJson(e),
              "{\"t\": 0, \"op\": \"stopBackgroundMusic\", \"file\": "
              "\"\\u0001\xe8\x87\xaa\", \"id\": 0, \"loop\": false}");
}

TEST_F(SoundEngineTest, LogKeepsTheLastEntries) {
    for (std::size_t k = 0; k < SoundLog::kCapacity + 5; ++k)
        SoundEngine::shared().playEffect("click.wav");
    std::vector<SoundLog::Entry> entries = SoundLog::entries();
    ASSERT_EQ(entries.size(), SoundLog::kCapacity);
    // Five calls more than the log holds push out ids 1 to 5, so the oldest entry left is 6.
    EXPECT_EQ(entries.front().id, 6u);
    EXPECT_EQ(entries.back().id, SoundLog::kCapacity + 5);
    // Entries pushed out before anyone took them are lost to take() as well.
    EXPECT_EQ(SoundLog::take().size(), SoundLog::kCapacity);
}

TEST_F(SoundEngineTest, SilentBackendTracksEffects) {
    SoundEngine& s = SoundEngine::shared();
    s.preloadEffect("click.wav");
    EXPECT_TRUE(silent().isEffectLoaded("click.wav"));
    unsigned a = s.playEffect("click.wav");
    unsigned b = s.playEffect("pubbicycle.mp3", true);
    unsigned c = s.playEffect("click.wav");
    // Ids form one sequence over all files, looping or not.
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    EXPECT_TRUE(silent().isEffectLoaded("pubbicycle.mp3"));  // playing loads it
    EXPECT_TRUE(silent().isEffectLooping(b));
    EXPECT_FALSE(silent().isEffectLooping(a));

    s.stopEffect(a);
    s.stopEffect(a);    // twice: nothing more
    s.stopEffect(999);  // never played: nothing
    // A stop goes by id and not by file: c plays the same click.wav and goes on.
    EXPECT_FALSE(s.backend().isEffectPlaying(a));
    EXPECT_TRUE(s.backend().isEffectPlaying(c));

    s.unloadEffect("click.wav");  // stops its copies too
    EXPECT_FALSE(s.backend().isEffectPlaying(c));
    EXPECT_FALSE(silent().isEffectLoaded("click.wav"));
    // The unload of click.wav leaves effects of other files alone.
    EXPECT_EQ(silent().playingEffectFile(b), "pubbicycle.mp3");

    // Stopping ends playback but does not unload, so pubbicycle.mp3 stays loaded.
    s.stopAllEffects();
    EXPECT_EQ(silent().playingEffectCount(), 0u);
    EXPECT_TRUE(silent().isEffectLoaded("pubbicycle.mp3"));
}

TEST_F(SoundEngineTest, MusicPauseAndResumeKeepThePosition) {
    SoundEngine& s = SoundEngine::shared();
    EXPECT_FALSE(s.isBackgroundMusicPlaying());
    s.pauseBackgroundMusic();  // nothing to pause
    EXPECT_FALSE(silent().isMusicPaused());
    // Lifts the hold that the pause set even without music. Left in place, it would make theme.mp3
    // start paused below.
    s.resumeBackgroundMusic();  // music started from here plays at once

    s.playBackgroundMusic("theme.mp3", true);
    EXPECT_TRUE(s.isBackgroundMusicPlaying());
    EXPECT_TRUE(silent().isMusicLooping());
    step(90);
    s.pauseBackgroundMusic();
    EXPECT_FALSE(s.isBackgroundMusicPlaying());
    EXPECT_TRUE(silent().isMusicPaused());
    step(600);  // time in the background does not count
    s.pauseBackgroundMusic();
    // 90 frames played before the pause give 1.5 s; the 600 frames after it and the second pause
    // add nothing. The position counts time played and does not wrap at the end of the file: 3
    // frames of 208 bytes at 64 kbit/s last only about 0.08 s.
    EXPECT_NEAR(silent().musicPosition(), 1.5, 1e-9);
    s.resumeBackgroundMusic();
    EXPECT_TRUE(s.isBackgroundMusicPlaying());
    step(30);
    // The 30 frames since the resume add 0.5 s to the 1.5 s kept.
    EXPECT_NEAR(silent().musicPosition(), 2.0, 1e-9);
    s.resumeBackgroundMusic();  // not paused: no jump
    EXPECT_NEAR(silent().musicPosition(), 2.0, 1e-9);

    s.playBackgroundMusic("other.mp3");  // a new music starts from its beginning
    EXPECT_EQ(silent().musicFile(), "other.mp3");
    // The loop argument defaults to false, and the setting of the music before does not carry
    // over.
    EXPECT_FALSE(silent().isMusicLooping());
    EXPECT_NEAR(silent().musicPosition(), 0, 1e-9);

    s.stopBackgroundMusic();
    EXPECT_FALSE(s.isBackgroundMusicPlaying());
    s.resumeBackgroundMusic();  // stopped music does not come back
    EXPECT_FALSE(s.isBackgroundMusicPlaying());
}

// A pause holds until its resume: what starts in between (a screen made while the app is in the
// background) starts paused, and goes on with the rest at the resume.
TEST_F(SoundEngineTest, PausedSoundHoldsWhatStartsUntilTheResume) {
    SoundEngine& s = SoundEngine::shared();
    const unsigned loop = s.playEffect("click.wav", true);
    s.pauseAllEffects();
    s.pauseBackgroundMusic();  // no music yet: the hold still counts
    EXPECT_TRUE(s.areEffectsPaused());
    EXPECT_TRUE(silent().isEffectPaused(loop));
    const unsigned later = s.playEffect("pubbicycle.mp3");
    s.playBackgroundMusic("theme.mp3", true);
    EXPECT_TRUE(silent().isEffectPaused(later));
    // One effect was caught in the middle of its play and the other held from its start; neither
    // may be heard.
    EXPECT_EQ(silent().audibleEffectCount(), 0u);
    EXPECT_FALSE(s.isBackgroundMusicPlaying());
    EXPECT_TRUE(silent().isMusicPaused());
    step(60);
    EXPECT_NEAR(silent().musicPosition(), 0, 1e-9);

    s.resumeBackgroundMusic();
    s.resumeAllEffects();
    EXPECT_FALSE(s.areEffectsPaused());
    // Both come back: the loop begun before the pause and the effect begun during it.
    EXPECT_EQ(silent().audibleEffectCount(), 2u);
    EXPECT_TRUE(s.isBackgroundMusicPlaying());
    const unsigned after = s.playEffect("click.wav");
    EXPECT_FALSE(silent().isEffectPaused(after));
    s.stopAllEffects();
    EXPECT_EQ(silent().playingEffectCount(), 0u);
}

TEST_F(SoundEngineTest, MissingFileIsLoggedOnceNotFatal) {
    SoundEngine& s = SoundEngine::shared();
    s.playBackgroundMusic("theme.mp3", true);
    unsigned a = s.playEffect("nothere.mp3");
    unsigned b = s.playEffect("nothere.mp3");
    s.preloadEffect("nothere.mp3");
    s.playBackgroundMusic("gone.mp3", true);
    s.playEffect("../theme.mp3");  // refused names count as missing

    // A missing file still uses up an id, so each call returns a different one.
    EXPECT_EQ(b, a + 1);
    EXPECT_FALSE(s.backend().isEffectPlaying(a));
    EXPECT_FALSE(silent().isEffectLoaded("nothere.mp3"));
    EXPECT_FALSE(s.isBackgroundMusicPlaying());  // asking for missing music stops the old one
    // Two plays and a preload of the same name share a single message.
    EXPECT_EQ(Log::count("nothere.mp3"), 1);
    EXPECT_EQ(Log::count("gone.mp3"), 1);
    EXPECT_EQ(Log::count("../theme.mp3"), 1);
    EXPECT_EQ(SoundLog::count("playEffect", "nothere.mp3"), 2);  // still recorded
    EXPECT_EQ(SoundLog::count("playBackgroundMusic", "gone.mp3"), 1);
}

TEST_F(SoundEngineTest, BackendCanBeReplaced) {
    // Counts the plays and passes them on, so the silent backend's own tracking keeps working.
    // Both pointers lead to locals of the test, and the destructor writes through one of them, so
    // the backend has to be destroyed before the test returns.
    struct Counting : SilentSoundBackend {
        explicit Counting(int* plays, bool* destroyed) : plays(plays), destroyed(destroyed) {}
        ~Counting() override { *destroyed = true; }
        void playEffect(unsigned id, const std::string& file, bool loop) override {
            ++*plays;
            SilentSoundBackend::playEffect(id, file, loop);
        }
        int* plays;
        bool* destroyed;
    };
    int plays = 0;
    bool destroyed = false;
    SoundEngine::shared().setBackend(std::make_unique<Counting>(&plays, &destroyed));
    SoundEngine::shared().playEffect("click.wav");
    EXPECT_EQ(plays, 1);
    // Null destroys the backend the engine owned and puts a silent one in its place.
    SoundEngine::shared().setBackend(nullptr);
    EXPECT_TRUE(destroyed);
    ASSERT_NE(SoundEngine::shared().silentBackend(), nullptr);
    // The engine hands out the ids, not the backend, so the count goes from 1 to 2 across the swap
    // and no id is used twice.
    EXPECT_EQ(SoundEngine::shared().playEffect("click.wav"), 2u);  // ids go on
    EXPECT_EQ(SoundLog::count("playEffect"), 2);
}

// The silent backend plays nothing, so it checks each file as a decoder would: a damaged sound
// is named once and skipped, as the real backend skips it.
TEST_F(SoundEngineTest, DamagedSoundsAreNamedOnceWhicheverBackendRuns) {
    // The mp3 has a 14-byte tag and four frames of 208 bytes, 846 in all. Without its last 100
    // bytes the fourth frame, which starts at 638, keeps only 108. In noise.mp3 one whole frame is
    // followed by bytes that start no frame.
    const std::string wav = testing::toneWav(0.1), mp3 = testing::silentMp3(4);
    // Both Ogg pages have 26 header bytes, a segment count of 1 and a segment length. whole.ogg
    // announces 3 bytes and has them; cut.ogg announces 9 and has the same 3. The 36 bytes of
    // nodata.wav end just before the word "data".
    const struct {
        const char* name;
        // Literals with zero bytes need an explicit length, or the string would end at the first
        // zero. "abc" is a separate literal because a, b and c are hex digits and would join the
        // escape before them.
        std::string bytes;
        const char* reason;  // "" for a whole file
    } cases[] = {
        {"whole.wav", wav, ""},
        {"whole.mp3", mp3, ""},
        {"whole.ogg",
         std::string("OggS\0\x02", 6) + std::string(20, '\0') +
             "\x01\x03"
             "abc",
         ""},
        {"cut.wav", wav.substr(0, wav.size() / 2), "truncated RIFF chunk"},
        {"cut.mp3", mp3.substr(0, mp3.size() - 100), "truncated MPEG frame"},
        {"noise.mp3", mp3.substr(0, 14 + 208) + std::string(300, '\x11'), "damaged MPEG frame"},
        {"cut.ogg",
         std::string("OggS\0\x02", 6) + std::string(20, '\0') +
             "\x01\x09"
             "abc",
         "truncated Ogg page"},
        {"text.mp3", "just words", "not a WAV, MP3 or Ogg"},
        {"nodata.wav", wav.substr(0, 36), "no data chunk"},
    };
    SoundEngine& s = SoundEngine::shared();
    for (const auto& c : cases) {
        std::ofstream(root_ / c.name, std::ios::binary) << c.bytes;
        // Cleared for each case, so the line count below belongs to this file alone.
        Log::clear();
        const unsigned id = s.playEffect(c.name);
        // Three uses in all, as effect and as music, must still give one message.
        s.playEffect(c.name);
        s.preloadBackgroundMusic(c.name);
        if (*c.reason == 0) {
            EXPECT_TRUE(silent().isEffectPlaying(id)) << c.name;
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(Log::lines().empty()) << c.name << ": " << Log::lines().front();
        } else {
            EXPECT_FALSE(silent().isEffectPlaying(id)) << c.name;
            ASSERT_EQ(Log::lines().size(), 1u) << c.name;  // once, however often it is used
            EXPECT_NE(Log::lines()[0].find(std::string("'") + c.name + "'"), std::string::npos);
            EXPECT_NE(Log::lines()[0].find(c.reason), std::string::npos) << Log::lines()[0];
        }
    }
}

}  // namespace
}  // namespace engine
