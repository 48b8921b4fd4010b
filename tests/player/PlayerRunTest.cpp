// The tester's tools of the player: a run recorded and replayed frame for frame, the refusal of
// recordings that cannot be played, the hit-box overlay, and the clock's pause, step and speed.

#include <SDL.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "PlayerDivergence.h"
#include "PlayerFixture.h"
#include "PlayerHitBoxes.h"
#include "PlayerOverlay.h"
#include "PlayerReplay.h"
#include "PlayerScript.h"
#include "PlayerWindow.h"
#include "engine/core/View.h"
#include "engine/render/SdlBackend.h"
#include "puzzle/PuzzlePicLayer.h"

namespace {

using engine::EngineHost;

// The bytes come back untranslated, so PNG screenshots can be compared as well as text. A file
// that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next line loads it. Truncation lets one path be written again and again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Makes one level only, so dataDir() has to exist already. The result of mkdir is not looked at,
// because a folder left by an earlier call serves just as well.
std::string folder(const std::string& name) {
    std::string d = dataDir() + "/" + name;
    ::mkdir(d.c_str(), 0755);
    return d;
}

// A run over the menu, two activities, the story's video and its first game, the background and
// the close confirmation, with the hit boxes shown for one screenshot.
const char* const kScript =
    "wait 0.5\n"
    "key enter\n"
    "wait 2.8\n"
    "snapshot menu\n"
    "key right\n"
    "key down\n"
    "wait 0.4\n"
    "key enter\n"
    "wait 1\n"
    "snapshot town\n"
    "tap 990 720\n"
    "key back\n"
    "wait 3\n"
    "open story\n"
    "wait 1.5\n"
    "tap 512 384\n"
    "wait 3\n"
    "snapshot story\n"
    "open puzzle\n"
    "wait 1\n"
    "drag 200 400 600 420 0.3\n"
    "key back\n"
    "wait 2\n"
    "key back\n"
    "wait 0.3\n"
    "key back\n"
    "wait 0.3\n";

// Holds the two halves of a round trip. record() and replay() each rebuild the host through
// remake() from the same options and fill a Result in the same way, so a test can compare the two
// field by field.
class PlayerRunTest : public PlayerFixture {
  protected:
    struct Result {
        std::string description, sounds;
        std::vector<std::string> shots;
    };

    // Starts from the options of the current host and pins whatever could make two runs differ:
    // assets, data folder, seed and surface size. It also creates the run folder that runPath()
    // points into.
    PlayerHost::Options options(bool record) {
        PlayerHost::Options o = host->options();
        o.assetDir = std::string(WHEELORA_BINARY_DIR) + "/assets";
        o.dataDir = folder("run");
        // Left empty for a replay, which reads the very run.jsonl that record() wrote.
        o.recordPath = record ? runPath() : "";
        o.seed = 20261223;
        o.width = 320;  // a small software surface keeps the runs quick
        o.height = 240;
        return o;
    }
    std::string runPath() const { return dataDir() + "/run/run.jsonl"; }

    // Records kScript into run.jsonl.
    Result record() {
        remake(options(true));
        // Takes and drops the sounds logged so far, so that r.sounds holds this run alone.
        // replay() does the same before its own start.
        EngineHost::takeSoundLog();
        host->start();
        std::string error;
        std::optional<PlayerScript> script = PlayerScript::parse(kScript, &error);
        EXPECT_TRUE(script) << error;
        Result r;
        r.shots = script->run(*host, folder("recorded"));
        // Losing focus, regaining it and showing the hit boxes are direct calls on the host, since
        // kScript has no line for them. They put more than script input into the recording.
        host->focusLost();
        ticks(3);
        host->focusGained();
        host->setHitBoxes(true);
        ticks(1);
        std::string shot = folder("recorded") + "/hitboxes.png";
        // Joins the three snapshots of kScript (menu, town, story) as the fourth screenshot.
        if (host->screenshot(shot)) r.shots.push_back(shot);
        ticks(20);
        // Description and sounds are taken after the last 20 ticks, which is the state a replay
        // must reach at its end.
        r.description = host->describe();
        r.sounds = EngineHost::takeSoundLog();
        host->finishRecording();
        return r;
    }

    // Replays a recording; the state it ends in.
    PlayerReplay::State replay(const std::string& path, Result* r, std::string* problem) {
        std::string error;
        std::optional<PlayerReplay> replay = PlayerReplay::load(path, &error);
        // An ASSERT needs a function returning void, so this is an EXPECT followed by an early
        // return. The test has failed by then, whatever state is returned.
        EXPECT_TRUE(replay) << error;
        if (!replay) return PlayerReplay::State::Diverged;
        PlayerHost::Options o = options(false);
        // Seed and size come from the recording's header and not from the fixture, so the file
        // alone decides how the run is set up.
        o.seed = replay->header().seed;
        o.width = replay->header().width;
        o.height = replay->header().height;
        remake(o);
        // Set before start(), so that the host already knows it is replaying when its first scene
        // is made.
        host->setReplaying(true);
        EngineHost::takeSoundLog();
        host->start();
        // The screenshots go to a folder of their own; written to "recorded", they would replace
        // the files they are to be compared with.
        PlayerReplay::State s = replay->run(*host, folder("replayed"));
        r->description = host->describe();
        r->sounds = EngineHost::takeSoundLog();
        r->shots = replay->snapshots();
        *problem = replay->problem();
        return s;
    }
};

TEST_F(PlayerRunTest, ARecordedRunReplaysToTheSameScenesSoundsAndScreenshots) {
    Result recorded = record();
    // Three snapshots from the script and one of the hit boxes. This and the next two checks make
    // sure the recording has content, as two empty runs would also compare equal.
    ASSERT_EQ(recorded.shots.size(), 4u);
    ASSERT_NE(recorded.description.find("UnitMenuScene"), std::string::npos);
    ASSERT_NE(recorded.sounds.find("playEffect"), std::string::npos);

    Result replayed;
    std::string problem;
    ASSERT_EQ(replay(runPath(), &replayed, &problem), PlayerReplay::State::Finished) << problem;
    EXPECT_EQ(EngineHost::randomSeed(), 20261223u);
    EXPECT_EQ(replayed.description, recorded.description);
    EXPECT_EQ(replayed.sounds, recorded.sounds);
    ASSERT_EQ(replayed.shots.size(), recorded.shots.size());
    for (std::size_t i = 0; i < recorded.shots.size(); ++i) {
        // The folders differ, so only the part from the last slash on is compared, such as
        // "/hitboxes.png".
        EXPECT_EQ(replayed.shots[i].substr(replayed.shots[i].rfind('/')),
                  recorded.shots[i].substr(recorded.shots[i].rfind('/')));
        // Compared inside EXPECT_TRUE so that a mismatch prints the path below and not the bytes
        // of two pictures.
        EXPECT_TRUE(readFile(replayed.shots[i]) == readFile(recorded.shots[i]))
            << recorded.shots[i];
    }
}

TEST_F(PlayerRunTest, AReplayThatGoesOtherwiseStopsAtTheFrameItDiverged) {
    record();
    // The same run without its first Right key: the menu's focus goes elsewhere.
    std::string text = readFile(runPath());
    std::size_t key = text.find("\"code\":22");
    ASSERT_NE(key, std::string::npos);
    std::size_t from = text.rfind('\n', key) + 1;
    std::size_t frame = std::stol(text.substr(text.find("\"f\":", from) + 4));
    text.erase(from, text.find('\n', key) + 1 - from);
    std::string edited = dataDir() + "/run/edited.jsonl";
    writeFile(edited, text);

    Result r;
    std::string problem;
    ASSERT_EQ(replay(edited, &r, &problem), PlayerReplay::State::Diverged);
    // Caught at the first check after the missing key.
    long expected = long((frame / PlayerRecorder::kCheckEvery + 1) * PlayerRecorder::kCheckEvery);
    EXPECT_NE(problem.find("diverged at frame " + std::to_string(expected) + " "),
              std::string::npos)
        << problem;
    EXPECT_EQ(host->frame(), expected);
    // It names the node and the field that differ, not just the scene both runs show.
    EXPECT_NE(problem.find("): UnitMenuScene > "), std::string::npos) << problem;
    EXPECT_NE(problem.find(" is "), std::string::npos) << problem;
    EXPECT_NE(problem.find(", the recording's "), std::string::npos) << problem;
    EXPECT_EQ(problem.find("the running scene is"), std::string::npos) << problem;
}

// A sound the recording made and the replay does not (or the other way round) is a divergence
// too, named by the call.
TEST_F(PlayerRunTest, AReplayWhoseSoundsDifferNamesTheFirstSoundCall) {
    record();
    std::string text = readFile(runPath());
    // The first check with a sound call gets one more, which the replay will not make.
    std::size_t at = text.find("\"sounds\":[\"");
    ASSERT_NE(at, std::string::npos);
    std::size_t from = text.rfind('\n', at) + 1;
    long frame = std::stol(text.substr(text.find("\"f\":", from) + 4));
    const std::size_t close = text.find(']', at);
    text.insert(close, ",\"playEffect ghost.wav\"");
    std::string edited = dataDir() + "/run/sound.jsonl";
    writeFile(edited, text);

    Result r;
    std::string problem;
    ASSERT_EQ(replay(edited, &r, &problem), PlayerReplay::State::Diverged);
    EXPECT_NE(problem.find("diverged at frame " + std::to_string(frame) + " "), std::string::npos)
        << problem;
    EXPECT_NE(problem.find(", playEffect ghost.wav, is not made"), std::string::npos) << problem;
}

TEST(PlayerDivergenceTest, TheFirstDifferenceIsNamedByItsNodePathAndField) {
    using nlohmann::json;
    auto scene = [](json children) {
        return json{
            {"time", 1},
            {"scene",
             {{"class", "PuzzlePicScene"},
              {"tag", -1},
              {"x", 0},
              {"children", {{{"class", "PuzzlePicLayer"}, {"tag", -1}, {"children", children}}}}}}};
    };
    auto sprite = [](int tag, int x) {
        return json{{"class", "Sprite"}, {"tag", tag}, {"x", x}, {"children", json::array()}};
    };
    const json base = scene({sprite(3, 10), sprite(4, 20)});
    struct Case {
        const char* name;
        json running;
        std::string expected;
    };
    const Case cases[] = {
        {"equal", base, ""},
        {"a field", scene({sprite(3, 10), sprite(4, 21)}),
         "PuzzlePicScene > PuzzlePicLayer > Sprite#4: x is 21, the recording's 20"},
        {"another node", scene({sprite(3, 10), sprite(5, 20)}),
         "PuzzlePicScene > PuzzlePicLayer > Sprite#5: tag is 5, the recording's 4"},
        {"a child more", scene({sprite(3, 10), sprite(4, 20), sprite(9, 0)}),
         "PuzzlePicScene > PuzzlePicLayer has the child Sprite#9 (child 3) that the recording "
         "lacks"},
        {"a child less", scene({sprite(3, 10)}),
         "PuzzlePicScene > PuzzlePicLayer lacks the recording's child Sprite#4 (child 2)"},
        {"no scene", json{{"time", 1}, {"scene", nullptr}},
         "the running scene is none, the recording's PuzzlePicScene"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerDivergence::firstDifference(c.running, base), c.expected) << c.name;

    EXPECT_EQ(PlayerDivergence::firstSoundDifference({"playEffect a.wav"}, {"playEffect a.wav"}),
              "");
    EXPECT_EQ(PlayerDivergence::firstSoundDifference({"playEffect a.wav", "stopEffect"},
                                                     {"playEffect a.wav", "playEffect b.wav"}),
              "sound call 2 is stopEffect, the recording's playEffect b.wav");
    EXPECT_EQ(PlayerDivergence::firstSoundDifference({"playEffect a.wav"}, {}),
              "sound call 1 is playEffect a.wav, which the recording lacks");
}

TEST_F(PlayerRunTest, TheSameSeedGivesTheSameGameAndTwoSeedsDiffer) {
    // The choose-vehicle game deals its shelf and its animals from the random source.
    auto chooseGame = [&](std::uint64_t seed) {
        PlayerHost::Options o = options(false);
        o.seed = seed;
        // A new host for each call, so the second game with seed 7 starts afresh and not from
        // where the first one left off.
        remake(o);
        start();
        host->openScreen("choose");
        // Two seconds at 60 frames a second for the screen to open before it is described.
        ticks(120);
        EXPECT_EQ(runningName(), "ChooseVechicleScene");
        return host->describe();
    };
    const std::string first = chooseGame(7);
    EXPECT_EQ(chooseGame(7), first);
    EXPECT_NE(chooseGame(8), first);
}

TEST_F(PlayerRunTest, RecordingsThatCannotBePlayedAreRefusedWithTheirReason) {
    const std::string header =
        "{\"wheeloraRun\":1,\"seed\":5,\"width\":1024,\"height\":768,\"videoSeconds\":3.0,"
        "\"frame\":0.016666666666666666}\n";
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // Each error is given without the path, which the loop puts in front. Where a line is to
    // blame, its number is part of the expected text.
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"garbage", "\x89PNG\r\n\x1a\n", "line 1: not JSON"},
        {"not a run", "{\"hello\":1}\n{\"f\":0,\"op\":\"end\"}\n", "not a recorded run"},
        {"version",
         "{\"wheeloraRun\":2,\"seed\":5,\"width\":1024,\"height\":768,\"videoSeconds\":3,"
         "\"frame\":0.016666666666666666}\n",
         "a recorded run of version 2; this player reads version 1"},
        {"cut in a line", header + "{\"f\":3,\"op\":\"keyD", "truncated: line 2 does not end"},
        {"unknown op", header + "{\"f\":3,\"op\":\"explode\"}\n", "line 2: unknown op 'explode'"},
        {"bad field", header + "{\"f\":3,\"op\":\"keyDown\",\"code\":\"enter\"}\n",
         "line 2: keyDown takes \"code\""},
        {"frames back", header + "{\"f\":9,\"op\":\"onPause\"}\n{\"f\":3,\"op\":\"onResume\"}\n",
         "line 3: frame 3 after frame 9"},
        {"escaping snapshot", header + "{\"f\":3,\"op\":\"snapshot\",\"name\":\"../../x.png\"}\n",
         "line 2: snapshot name '../../x.png' is not a plain file name"},
        {"after the end", header + "{\"f\":3,\"op\":\"end\"}\n{\"f\":4,\"op\":\"onPause\"}\n",
         "line 3: a line after the end of the run"},
    };
    for (const Case& c : cases) {
        std::string path = dataDir() + "/bad.jsonl";
        writeFile(path, c.text);
        std::string error;
        EXPECT_FALSE(PlayerReplay::load(path, &error)) << c.name;
        EXPECT_EQ(error, path + ": " + c.error) << c.name;
    }
    std::string error;
    EXPECT_FALSE(PlayerReplay::load("/no/such/run.jsonl", &error));
    EXPECT_EQ(error, "/no/such/run.jsonl: cannot be read");

    // A run that was killed keeps its whole lines: it plays to its last frame.
    std::string path = dataDir() + "/killed.jsonl";
    // Unlike the "cut in a line" case, this last line is whole and only the "end" op is absent. It
    // therefore loads, reports itself incomplete and ends at frame 3, the frame of its last line.
    writeFile(path, header + "{\"f\":3,\"op\":\"keyDown\",\"code\":66}\n");
    std::optional<PlayerReplay> killed = PlayerReplay::load(path, &error);
    ASSERT_TRUE(killed) << error;
    EXPECT_FALSE(killed->isComplete());
    EXPECT_EQ(killed->endFrame(), 3);
}

// The program itself: one line on standard error, exit code 2, and nothing played.
TEST_F(PlayerRunTest, TheProgramAnswersBadInputWithOneLineAndExitCodeTwo) {
    std::string garbage = dataDir() + "/garbage.jsonl";
    writeFile(garbage, "not json at all\n");
    const std::string data = folder("cli");
    struct Case {
        std::string args;
        std::string line;
    };
    const Case cases[] = {
        {"--open attic",
         "wheelora-player: unknown screen 'attic' for --open (menu, cards, puzzle, town, choose, "
         "study, parents, story)"},
        {"--replay /no/such/run.jsonl", "wheelora-player: /no/such/run.jsonl: cannot be read"},
        {"--replay " + garbage, "wheelora-player: " + garbage + ": line 1: not JSON"},
        {"--seed 12x", "wheelora-player: --seed takes a whole number 0..2^64-1, not '12x'"},
        // A folder that is not a pack would play a black screen.
        {"--assets " + data,
         "wheelora-player: the asset pack " + data + ": not an asset pack (it has no loading.png)"},
        {"--assets /no/such/pack", "wheelora-player: the asset pack /no/such/pack: no such folder"},
    };
    for (const Case& c : cases) {
        std::remove((data + "/seed.txt").c_str());
        // A cross build starts the player through its emulator.
        std::string command = std::string(WHEELORA_EMULATOR) + WHEELORA_PLAYER_EXE +
                              " --headless --mute --data " + data + " " + c.args + " 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        int status = ::pclose(p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.args;
        EXPECT_EQ(out, c.line + "\n") << c.args;
        EXPECT_FALSE(std::ifstream(data + "/seed.txt")) << c.args << ": something was played";
    }
}

// A record cut at a line boundary (a killed run) plays to its last frame; one line says so, and
// the exit code is the replay's (0: it went as recorded).
TEST_F(PlayerRunTest, AKilledRunsRecordSaysSoInOneLineAndPlaysToItsLastFrame) {
    const std::string data = folder("cli-killed");
    const std::string path = data + "/killed.jsonl";
    writeFile(path,
              "{\"wheeloraRun\":1,\"seed\":5,\"width\":320,\"height\":240,\"videoSeconds\":3.0,"
              "\"frame\":0.016666666666666666}\n{\"f\":30,\"op\":\"keyDown\",\"code\":66}\n");
    // A cross build starts the player through its emulator.
    std::string command = std::string(WHEELORA_EMULATOR) + WHEELORA_PLAYER_EXE +
                          " --headless --mute --data " + data + " --replay " + path + " 2>" + data +
                          "/stderr.txt";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = ::pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_NE(out.find("replayed 30 frames\n"), std::string::npos) << out;
    const std::string line = "wheelora-player: " + path +
                             " has no end line (the run was killed); it plays to its last frame, "
                             "30\n";
    const std::string err = readFile(data + "/stderr.txt");
    EXPECT_NE(err.find(line), std::string::npos) << err;
    EXPECT_EQ(err.find("end line", err.find(line) + line.size()), std::string::npos) << err;
}

TEST_F(PlayerRunTest, TheHitBoxesDrawOverTheMenuAndCostNothingWhenOff) {
    useAssetPack();
    host->start();  // the software surface, to read pixels
    host->keyPressed(SDLK_RETURN);
    ticks(3 * 60);  // the menu's entrance is over; its buttons take touches
    EXPECT_EQ(host->overlay().lastQuadCount(), 0);

    EXPECT_TRUE(host->keyPressed(SDLK_F1));
    ticks(1);
    EXPECT_TRUE(host->hitBoxesShown());
    EXPECT_GT(host->overlay().lastQuadCount(), 0);
    std::vector<PlayerHitBoxes::Box> boxes =
        PlayerHitBoxes::touchable(engine::Director::shared().getRunningScene());
    engine::Rect focus;
    ASSERT_TRUE(PlayerHitBoxes::focused(engine::Director::shared().getRunningScene(), &focus));

    auto* backend = dynamic_cast<PlayerBackend*>(EngineHost::backend());
    ASSERT_NE(backend, nullptr);
    auto* surface = dynamic_cast<engine::SdlBackend*>(&backend->inner());
    ASSERT_NE(surface, nullptr);
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(surface->readPixels(rgba));
    auto pixel = [&](engine::Vec2 design) {
        engine::Vec2 p = engine::View::shared().designToPixel(design);
        std::size_t i = (std::size_t(p.y) * std::size_t(surface->width()) + std::size_t(p.x)) * 4;
        return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    // The focused button (102) in orange: the middle of its outline's left side.
    EXPECT_EQ(pixel({focus.origin.x + 2, focus.origin.y + focus.size.height / 2}),
              (std::vector<int>{255, 120, 0}));
    // Every other button's item in yellow.
    int items = 0;
    for (const PlayerHitBoxes::Box& b : boxes) {
        if (!b.menuItem || b.rect == focus) continue;
        ++items;
        EXPECT_EQ(pixel({b.rect.origin.x + 1, b.rect.origin.y + b.rect.size.height / 2}),
                  (std::vector<int>{255, 230, 0}));
    }
    EXPECT_EQ(items, 4);

    host->setHitBoxes(false);
    ticks(1);
    EXPECT_EQ(host->overlay().lastQuadCount(), 0);
}

// The remote's focus in orange, found in the drawn frame, on the menu, the puzzle and a story
// game after a Right: the outline of the node the screen names, unlike the touch boxes' green.
TEST_F(PlayerRunTest, TheFocusBoxIsOrangeOnEveryScreenWithAFocus) {
    useAssetPack();
    host->start();  // the software surface, to read pixels
    host->keyPressed(SDLK_RETURN);
    ticks(3 * 60);
    auto* backend = dynamic_cast<PlayerBackend*>(EngineHost::backend());
    ASSERT_NE(backend, nullptr);
    auto* surface = dynamic_cast<engine::SdlBackend*>(&backend->inner());
    ASSERT_NE(surface, nullptr);
    const std::vector<int> orange{255, 120, 0}, green{0, 255, 140};

    struct Screen {
        const char* open;      // the screen opened by name ("" stays on the menu)
        double seconds;        // then run this long (the story's video card ends on its own)
        std::string scene;     // the scene then running
        bool touchBoxesGreen;  // the screen's touch boxes are a layer's (green)
        std::function<engine::Vec2()> centre;  // where the focus is after the Right
    };
    auto layer = [] {
        return engine::Director::shared().getRunningScene()->getChildren().front().get();
    };
    const Screen screens[] = {
        {"", 0, "UnitMenuScene", false, [&] { return layer()->getChildByTag(103)->getPosition(); }},
        {"puzzle", 2.5, "PuzzlePicScene", true,
         [&] { return dynamic_cast<PuzzlePicLayer*>(layer())->focusPosition(1); }},
        {"story", 5, "MouseGameScene", true, [] { return engine::Vec2(723, 528); }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.scene);
        if (*screen.open) {
            ASSERT_TRUE(host->openScreen(screen.open));
        }
        ticks(int(screen.seconds * 60));
        ASSERT_EQ(runningName(), screen.scene);
        host->keyPressed(SDLK_RIGHT);  // the focus moves; the box follows within a frame
        ticks(20);
        host->setHitBoxes(true);
        ticks(1);
        engine::Rect focus;
        ASSERT_TRUE(PlayerHitBoxes::focused(engine::Director::shared().getRunningScene(), &focus));
        const engine::Vec2 centre = screen.centre();
        EXPECT_NEAR(focus.midX(), centre.x, 8);
        EXPECT_NEAR(focus.midY(), centre.y, 8);
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(surface->readPixels(rgba));
        auto pixel = [&](engine::Vec2 design) {
            engine::Vec2 p = engine::View::shared().designToPixel(design);
            std::size_t i =
                (std::size_t(p.y) * std::size_t(surface->width()) + std::size_t(p.x)) * 4;
            return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2]};
        };
        // The four sides of the focus box, sampled in the middle of each.
        const float x0 = focus.origin.x, y0 = focus.origin.y;
        const float w = focus.size.width, h = focus.size.height;
        for (engine::Vec2 side :
             {engine::Vec2(x0 + 2, y0 + h / 2), engine::Vec2(x0 + w - 3, y0 + h / 2),
              engine::Vec2(x0 + w / 2, y0 + 2), engine::Vec2(x0 + w / 2, y0 + h - 3)})
            EXPECT_EQ(pixel(side), orange) << side.x << ", " << side.y;
        // A touch box elsewhere keeps its own colour.
        if (screen.touchBoxesGreen) {
            int greens = 0;
            for (const PlayerHitBoxes::Box& b :
                 PlayerHitBoxes::touchable(engine::Director::shared().getRunningScene())) {
                if (b.rect.intersectsRect(focus)) continue;
                if (pixel({b.rect.origin.x + 1, b.rect.origin.y + b.rect.size.height / 2}) == green)
                    ++greens;
            }
            EXPECT_GT(greens, 0);
        }
        host->setHitBoxes(false);
    }
}

TEST_F(PlayerRunTest, PauseAndStepFeedExactlyZeroAndOneFrame) {
    startToFirstScene();
    PlayerClock& clock = host->clock();
    // At normal speed, one sixtieth of a second of real time is worth one frame.
    EXPECT_EQ(clock.framesFor(1.0 / 60), 1);
    EXPECT_TRUE(host->keyPressed(SDLK_F5));
    EXPECT_TRUE(clock.isPaused());
    EXPECT_EQ(clock.framesFor(5), 0);
    EXPECT_TRUE(host->keyPressed(SDLK_F6));
    // The step gives its single frame however much real time is passed in, and the next call shows
    // that it has been used up.
    EXPECT_EQ(clock.framesFor(5), 1);
    EXPECT_EQ(clock.framesFor(5), 0);
    host->keyPressed(SDLK_F6);
    host->keyPressed(SDLK_F6);
    // Steps add up while paused: two presses are paid out together, even for zero seconds.
    EXPECT_EQ(clock.framesFor(0), 2);
    host->keyPressed(SDLK_F5);
    EXPECT_FALSE(host->keyPressed(SDLK_F6));  // a step means nothing while the clock runs
    EXPECT_EQ(clock.framesFor(1.0 / 60), 1);  // no catching up on the paused time

    // The speed key: x2, x4, x0.25, x0.5, x1; a second of real time gets 60 x speed frames,
    // given as the window's loop gives it, one real frame at a time.
    const double speeds[] = {2, 4, 0.25, 0.5, 1};
    for (double speed : speeds) {
        host->keyPressed(SDLK_F7);
        EXPECT_EQ(clock.speed(), speed);
        int frames = 0;
        // The sums are 120, 240, 15, 30 and 60 frames. At x0.25 a call is worth a quarter of a
        // frame, so the clock has to carry the fraction between calls. A whole second passed at
        // once could run into the limit per call.
        for (int i = 0; i < 60; ++i) frames += clock.framesFor(1.0 / 60);
        EXPECT_EQ(frames, int(60 * speed)) << speed;
    }
    // Ten seconds at x1 would be 600 frames; the clock gives its maximum for one call instead.
    EXPECT_EQ(clock.framesFor(10), PlayerClock::kMaxFramesPerCall);  // a stalled window
}

// The same frame drawn headless and in the window gives the same picture (the tour's pixel diff
// allows 4 of 255 per channel; the window's copy is exact): what the window shows of the game is
// compared, colour by colour, with the headless surface after the same seed and inputs (the
// screen has no alpha to compare).
TEST_F(PlayerRunTest, TheWindowShowsTheFrameAHeadlessRunDraws) {
    auto play = [&](engine::EngineHost::BackendFactory factory) {
        remake(options(false));
        host->start(std::move(factory));
        host->keyPressed(SDLK_RETURN);
        ticks(100);  // the menu's entrance, half way: sprites scaled, moving and fading
        host->keyPressed(SDLK_ESCAPE);
        ticks(2);  // with the close confirmation over it
    };
    play({});
    auto* backend = dynamic_cast<PlayerBackend*>(EngineHost::backend());
    ASSERT_NE(backend, nullptr);
    auto* surface = dynamic_cast<engine::SdlBackend*>(&backend->inner());
    ASSERT_NE(surface, nullptr);
    std::vector<std::uint8_t> headless;
    ASSERT_TRUE(surface->readPixels(headless));

    // A window on SDL's dummy video driver: the window's own path, without a display.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    {
        PlayerWindow window;
        ASSERT_TRUE(window.open("test", 320, 240));
        play(window.backendFactory());
        window.present("UnitMenuScene   t 1.7 s");
        std::vector<std::uint8_t> shown;
        int w = 0, h = 0;
        ASSERT_TRUE(window.readShown(shown, w, h));
        ASSERT_EQ(w, 320);
        ASSERT_EQ(h, 240);
        ASSERT_EQ(shown.size(), headless.size());
        long over = 0;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (i % 4 != 3 && std::abs(int(shown[i]) - int(headless[i])) > 0) ++over;
        EXPECT_EQ(over, 0);
        // The status band is outside the picture: a click on it is not on the game.
        EXPECT_FALSE(window.isOnGame(10, PlayerWindow::kStatusHeight - 1));
        EXPECT_TRUE(window.isOnGame(10, PlayerWindow::kStatusHeight));
        EXPECT_EQ(window.toSurface(10, PlayerWindow::kStatusHeight), engine::Vec2(10, 0));
        host.reset();
    }
    ::unsetenv("SDL_VIDEODRIVER");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
