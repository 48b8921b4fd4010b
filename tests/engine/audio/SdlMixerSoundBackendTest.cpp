/*
 * Drives the SDL_mixer backend for real, with SDL's dummy audio driver in place of a sound device.
 * The tests call a local mixer directly and pick the effect ids themselves, except the last, which
 * goes through the shared sound engine and takes the id it hands out. The driver is chosen by an
 * environment variable that must be set before the backend opens audio, which it does on first use
 * and not when it is built.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "SoundFiles.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/SdlMixerSoundBackend.h"
#include "engine/audio/SoundEngine.h"
#include "engine/audio/SoundLog.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing::toneWav;

class SdlMixerSoundBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        SoundLog::clear();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        root_ = fs::temp_directory_path() / ("wheelora-mixer-" + std::to_string(::getpid()));
        fs::create_directories(root_);
        // The tone is long so that an effect played once is still sounding when the checks run.
        std::ofstream(root_ / "tone.wav", std::ios::binary) << toneWav(5.0);
        // Starts like a WAV but cannot be decoded: the failure under test is the decoding, not a
        // missing file.
        std::ofstream(root_ / "bad.wav", std::ios::binary) << "RIFF nonsense";
        FileUtils::shared().reset();
        FileUtils::shared().setAssetRoot(root_.string());
    }
    void TearDown() override {
        SoundEngine::shared().reset();
        FileUtils::shared().reset();
        fs::remove_all(root_);
        ::unsetenv("SDL_AUDIODRIVER");
        Log::setEcho(true);
    }
    fs::path root_;
};

TEST_F(SdlMixerSoundBackendTest, PlaysEffectsAndMusicUnderTheDummyDriver) {
    SdlMixerSoundBackend mixer;
    EXPECT_FALSE(mixer.isAudioOpen());  // opened lazily
    mixer.preloadEffect("tone.wav");
    ASSERT_TRUE(mixer.isAudioOpen()) << (Log::lines().empty() ? "" : Log::lines().back());
    EXPECT_TRUE(mixer.isEffectLoaded("tone.wav"));

    mixer.playEffect(1, "tone.wav", true);
    mixer.playEffect(2, "tone.wav", false);
    EXPECT_TRUE(mixer.isEffectPlaying(1));
    EXPECT_TRUE(mixer.isEffectPlaying(2));
    mixer.stopEffect(1);
    EXPECT_FALSE(mixer.isEffectPlaying(1));
    EXPECT_TRUE(mixer.isEffectPlaying(2));
    // Id 3 may reuse id 1's channel; stopping id 1 again must not stop it.
    mixer.playEffect(3, "tone.wav", true);
    mixer.stopEffect(1);
    EXPECT_TRUE(mixer.isEffectPlaying(3));
    mixer.stopAllEffects();
    EXPECT_FALSE(mixer.isEffectPlaying(2));
    EXPECT_FALSE(mixer.isEffectPlaying(3));

    // More effects at once than the first channel count.
    for (unsigned id = 10; id < 40; ++id) mixer.playEffect(id, "tone.wav", true);
    for (unsigned id = 10; id < 40; ++id) EXPECT_TRUE(mixer.isEffectPlaying(id)) << id;
    mixer.unloadEffect("tone.wav");
    EXPECT_FALSE(mixer.isEffectPlaying(10));
    EXPECT_FALSE(mixer.isEffectLoaded("tone.wav"));

    mixer.playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(mixer.isBackgroundMusicPlaying());
    mixer.pauseBackgroundMusic();
    EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
    mixer.resumeBackgroundMusic();
    EXPECT_TRUE(mixer.isBackgroundMusicPlaying());
    mixer.stopBackgroundMusic();
    EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
    // The message is evaluated only when the check fails, and then the log has a first line.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();

    // An undecodable file is logged once by name and skipped.
    mixer.playEffect(50, "bad.wav", false);
    mixer.playEffect(51, "bad.wav", false);
    mixer.playBackgroundMusic("bad.wav", false);
    EXPECT_FALSE(mixer.isEffectPlaying(50));
    EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
    // Two failed plays give one line; music counts apart from effects, so the same file is named
    // once for each.
    EXPECT_EQ(Log::count("effect 'bad.wav'"), 1);
    EXPECT_EQ(Log::count("music 'bad.wav'"), 1);
}

// A screen that leaves unloads its effects while its button's click still plays: the click is
// heard to its end and only then freed; a looping effect stops at the unload.
TEST_F(SdlMixerSoundBackendTest, AnEffectUnloadedWhilePlayingOnceFinishesFirst) {
    SdlMixerSoundBackend mixer;
    mixer.playEffect(1, "tone.wav", false);
    mixer.playEffect(2, "tone.wav", true);
    ASSERT_TRUE(mixer.isEffectPlaying(1));
    // After the unload the name counts as not loaded although its sound lives on for id 1; that
    // copy is the one retiring effect.
    mixer.unloadEffect("tone.wav");
    EXPECT_TRUE(mixer.isEffectPlaying(1));
    EXPECT_FALSE(mixer.isEffectPlaying(2));
    EXPECT_FALSE(mixer.isEffectLoaded("tone.wav"));
    EXPECT_EQ(mixer.retiringEffectCount(), 1u);
    // Played again, the file loads anew beside the copy that is finishing.
    mixer.playEffect(3, "tone.wav", false);
    EXPECT_TRUE(mixer.isEffectLoaded("tone.wav"));
    EXPECT_TRUE(mixer.isEffectPlaying(1));
    // Once the first copy has ended its sound is freed.
    mixer.stopEffect(1);
    EXPECT_EQ(mixer.retiringEffectCount(), 0u);
    EXPECT_TRUE(mixer.isEffectPlaying(3));
}

TEST_F(SdlMixerSoundBackendTest, WithoutAnAudioDeviceItStaysSilent) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Nothing has opened audio yet, so the driver name set above replaces the fixture's choice in
    // time.
    SdlMixerSoundBackend mixer;
    mixer.playEffect(1, "tone.wav", false);
    mixer.playBackgroundMusic("tone.wav", true);
    mixer.pauseBackgroundMusic();
    mixer.resumeBackgroundMusic();
    mixer.stopEffect(1);
    EXPECT_TRUE(mixer.hasFailed());
    EXPECT_FALSE(mixer.isEffectPlaying(1));
    EXPECT_FALSE(mixer.isBackgroundMusicPlaying());
    EXPECT_EQ(Log::count("SdlMixerSoundBackend"), 1);
}

TEST_F(SdlMixerSoundBackendTest, SoundEngineLogsCallsMadeThroughTheMixer) {
    SoundEngine::shared().reset();
    SoundEngine::shared().setBackend(std::make_unique<SdlMixerSoundBackend>());
    unsigned id = SoundEngine::shared().playEffect("tone.wav", true);
    // Asking the mixer directly shows that the id the engine returned is the one it passed on.
    EXPECT_TRUE(SoundEngine::shared().backend().isEffectPlaying(id));
    SoundEngine::shared().playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(SoundEngine::shared().isBackgroundMusicPlaying());
    EXPECT_EQ(SoundLog::count("playEffect", "tone.wav"), 1);
    EXPECT_EQ(SoundLog::count("playBackgroundMusic", "tone.wav"), 1);
    // The engine stays usable without the mixer: the query below still gets an answer, and the
    // music does not carry over.
    SoundEngine::shared().setBackend(nullptr);  // closes the device
    EXPECT_FALSE(SoundEngine::shared().isBackgroundMusicPlaying());
}

}  // namespace
}  // namespace engine
