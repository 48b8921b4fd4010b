// Leaving a screen: from the moment an activity claims its way back to the menu it takes no
// input and none of its timed steps runs, so nothing of it is heard after Back; a screen dropped
// before it enters, or made in the background, is not heard either; and once a screen has gone,
// its pictures and its atlas frames go too, but not the frames a live copy of it still uses.

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "StoryTest.h"
#include "engine/assets/SettingsStore.h"
#include "engine/audio/SilentSoundBackend.h"
#include "engine/scene/Sprite.h"
#include "menu/UnitMenuLayer.h"
#include "puzzle/PuzzlePicLayer.h"
#include "shell/GameBaseLayer.h"
#include "shell/PersonalApi.h"
#include "shell/TargetScenes.h"
#include "video/AllVehicleLayer.h"
#include "video/AnimalGameLayer.h"
#include "video/VehicleChooseLayer.h"

namespace game_test {
namespace {

// What the back sounds and the new menu's entrance may play once an activity has left.
const std::set<std::string> kAfterBack = {"basebackaudio.mp3", "fcBtnMusic.mp3",
                                          "btnAppearMusic.wav", "boardown.mp3", "wheelora.mp3"};

// One activity and what is done there before the Back moments are counted.
struct Visit {
    const char* name;
    TargetScenes target;
    const char* scene;
    std::function<void()> before;  // input and waiting after the screen runs
    double seconds;                // how long the screen's own time line is watched
};

class LeavingTest : public StoryTest {
  protected:
    // A fresh app on the menu, seeded, then the menu's route to an activity; true once the
    // activity's scene runs.
    bool openActivity(TargetScenes target, const std::string& scene) {
        relaunch();
        launchToMenu();
        engine::EngineHost::seedRandom(5);
        runningLayer<UnitMenuLayer>()->pushLayer(target);
        return runUntil([&] { return runningName() == scene; }, 2);
    }

    // The frames (counted from now) in which the next `seconds` of the screen play a sound or
    // start music, when nothing is touched.
    static std::vector<int> soundFrames(double seconds) {
        engine::SoundLog::clear();
        const double start = engine::Clock::now();
        runFor(seconds);
        std::set<int> out;
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries())
            if (e.op == "playEffect" || e.op == "playBackgroundMusic")
                out.insert(static_cast<int>(std::lround((e.t - start) / kFrame)));
        return {out.begin(), out.end()};
    }

    // The sounds played or music started since the log was cleared, but those of kAfterBack.
    static std::vector<std::string> strangersSinceClear() {
        std::vector<std::string> out;
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries()) {
            if (e.op == "playBackgroundMusic") out.push_back("music " + e.file);
            if (e.op == "playEffect" && !kAfterBack.count(e.file)) out.push_back(e.file);
        }
        return out;
    }

    // Sweeps Enter over the puzzle's three slots until the tray is empty.
    static void placeThePuzzleLevel() {
        PuzzlePicLayer* layer = runningLayer<PuzzlePicLayer>();
        static const int kSweep[] = {0, 1, 2, 2, 1, 0};
        for (int n = 0; n < 24 && layer && !layer->getTrayPieces().empty(); ++n) {
            int now =
                engine::SettingsStore::shared().getIntegerForKey(PuzzlePicLayer::kFocusIndexKey);
            for (; now < kSweep[n % 6]; ++now) key(kRight);
            for (; now > kSweep[n % 6]; --now) key(kLeft);
            key(kEnter);
            runFor(0.55);
        }
    }
    // Frames until the puzzle's pieces are dealt and have landed.
    static void waitForTheDeal() {
        PuzzlePicLayer* layer = runningLayer<PuzzlePicLayer>();
        if (!layer) return;
        runUntil([layer] { return !layer->getTrayPieces().empty(); }, 2);
        runFor(0.55);
    }
    // Plays the puzzle's levels up to the last piece of level `last`.
    static void playThePuzzleTo(int last) {
        for (int level = 1; level <= last; ++level) {
            waitForTheDeal();
            placeThePuzzleLevel();
            if (level == last) break;
            PuzzlePicLayer* layer = runningLayer<PuzzlePicLayer>();
            runUntil([layer, level] { return layer->getLevelCount() != level; }, 4);
        }
    }

    // The activities and the moments of them that the Back table starts from.
    static const std::vector<Visit>& visits() {
        static const std::vector<Visit> all = {
            {"choose, first turn", TargetChooseVechicle, "ChooseVechicleScene", [] {}, 6.0},
            {"puzzle, the deal", TargetPuzzlePic, "PuzzlePicScene", [] {}, 1.5},
            {"puzzle, a level completed", TargetPuzzlePic, "PuzzlePicScene",
             [] { playThePuzzleTo(1); }, 4.0},
            {"puzzle, the sixth picture completed", TargetPuzzlePic, "PuzzlePicScene",
             [] { playThePuzzleTo(6); }, 4.0},
            {"town", TargetSmallTown, "SmallTownScene", [] {}, 1.0},
            // Enter's bus, once the keys are back (they rest for 2 s after Enter).
            {"town, the bus under way", TargetSmallTown, "SmallTownScene",
             [] {
                 key(kEnter);
                 runFor(2.05);
             },
             6.0},
            {"flash cards, the fly-in", TargetFlashCard, "VehicleFlashCardScene", [] {}, 3.0},
            {"flash cards, a page turned", TargetFlashCard, "VehicleFlashCardScene",
             [] {
                 runFor(2.5);
                 key(kRight);
             },
             3.0},
            {"study target", TargetStudyTarget, "StudyTargetScene", [] {}, 0.5},
        };
        return all;
    }

    // The cached textures by name.
    static std::set<std::string> cachedTextures(const std::set<std::string>& among) {
        std::set<std::string> out;
        for (const std::string& name : among)
            if (engine::TextureCache::shared().textureForKey(name)) out.insert(name);
        return out;
    }
};

// Back at frames 1, 6 and 15 and at the last frame before each timed sound of the screen (as it
// plays untouched), then Enter, Right and a tap in the same frame: after Back only the back
// sound and the new menu are heard, no music starts, and the music is off on the menu.
TEST_F(LeavingTest, BackIsTheLastSoundOfEveryActivity) {
    for (const Visit& visit : visits()) {
        SCOPED_TRACE(visit.name);
        ASSERT_TRUE(openActivity(visit.target, visit.scene));
        visit.before();
        std::set<int> moments = {1, 6, 15};
        for (int frame : soundFrames(visit.seconds))
            if (frame > 1) moments.insert(frame - 1);

        for (int moment : moments) {
            SCOPED_TRACE("Back at frame " + std::to_string(moment));
            ASSERT_TRUE(openActivity(visit.target, visit.scene));
            visit.before();
            frames(moment);
            engine::SoundLog::clear();
            key(kBack);
            key(kEnter);
            key(kRight);
            tap(engine::Vec2(512, 384));
            runFor(1.0);
            EXPECT_EQ(runningName(), "UnitMenuScene");
            EXPECT_EQ(strangersSinceClear(), std::vector<std::string>{});
            EXPECT_FALSE(engine::SoundEngine::shared().isBackgroundMusicPlaying());
        }
    }
}

// Each screen's pictures go one frame after it has left: every texture still cached then is
// one the next screen holds.
TEST_F(LeavingTest, AScreensPicturesGoOneFrameAfterItLeaves) {
    struct Row {
        const char* name;
        std::function<void()> open;   // from a fresh app to the screen
        std::function<void()> leave;  // until the next screen runs, the fade over
    };
    auto viaMenu = [this](TargetScenes target, const char* scene) {
        return [this, target, scene] { ASSERT_TRUE(openActivity(target, scene)); };
    };
    auto back = [] {
        key(kBack);
        runUntil([] { return runningName() == "UnitMenuScene"; }, 1);
    };
    auto story = [this](int position) {
        return [this, position] {
            relaunch();
            launchToMenu();
            openStory();
            openAt<engine::Layer>(position);
        };
    };
    const Row rows[] = {
        {"choose", viaMenu(TargetChooseVechicle, "ChooseVechicleScene"), back},
        {"puzzle", viaMenu(TargetPuzzlePic, "PuzzlePicScene"), back},
        {"town", viaMenu(TargetSmallTown, "SmallTownScene"), back},
        {"flash cards", viaMenu(TargetFlashCard, "VehicleFlashCardScene"), back},
        {"study target", viaMenu(TargetStudyTarget, "StudyTargetScene"), back},
        // The mouse game leaves when the host answers the video its right answer asked for.
        {"mouse game", story(0),
         [this] {
             auto* game = runningLayer<AnimalGameLayer>();
             ASSERT_NE(game, nullptr);
             tap(game->getChildByTag(game->data().rightTag)->getPosition());
             runFor(3.5);
             videoEnds();
         }},
        // The parade asks for its video at its end.
        {"parade", story(18),
         [this] {
             runFor(37.4);
             videoEnds();
         }},
        {"choice screen", story(2),
         [this] {
             key(kEnter);
             frames(1);
             videoEnds();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.open();
        runFor(1.0);
        const std::string screen = runningName();
        std::set<std::string> names;
        for (const std::string& name : engine::TextureCache::shared().keys()) names.insert(name);
        row.leave();
        ASSERT_NE(runningName(), screen);
        frames(1);
        for (const std::string& name : cachedTextures(names)) {
            engine::Texture* texture = engine::TextureCache::shared().textureForKey(name);
            EXPECT_GT(texture->referenceCount(), 1u) << name << " is kept by the cache alone";
        }
    }
}

// A screen dropped before it enters, or made while the app is in the background, is not heard;
// in the background the looping effects pause too, and all comes back with the app.
TEST_F(LeavingTest, DroppedAndBackgroundScreensAreSilent) {
    engine::SilentSoundBackend* silent = nullptr;
    auto heard = [&silent] {
        silent = engine::SoundEngine::shared().silentBackend();
        return silent->isBackgroundMusicPlaying() || silent->audibleEffectCount() > 0;
    };

    // The answer to the parade's video twice between two frames: the parade is made once.
    relaunch();
    launchToMenu();
    openStory();
    ASSERT_NE(openAt<VehicleChooseLayer>(2), nullptr);
    singleIntAndroid = 18;
    key(kEnter);
    wheeloraNativeChangeScene();
    wheeloraNativeChangeScene();
    wheeloraNativeSetTouch();
    frames(2);
    EXPECT_EQ(engine::SoundEngine::shared().isBackgroundMusicPlaying(),
              runningName() == "AllVehicleScene")
        << runningName();

    // The parade made while the app is in the background: silent there, heard on return.
    relaunch();
    launchToMenu();
    openStory();
    ASSERT_NE(openAt<VehicleChooseLayer>(2), nullptr);
    singleIntAndroid = 18;
    key(kEnter);
    engine::EngineHost::onPause();
    videoEnds();
    frames(2);
    ASSERT_EQ(runningName(), "AllVehicleScene");
    EXPECT_FALSE(heard());
    engine::EngineHost::onResume();
    frames(1);
    EXPECT_TRUE(engine::SoundEngine::shared().isBackgroundMusicPlaying());

    // The town's ambience loops: it pauses with the app and goes on when it returns.
    ASSERT_TRUE(openActivity(TargetSmallTown, "SmallTownScene"));
    frames(2);
    ASSERT_TRUE(heard());
    const std::size_t ambience = silent->audibleEffectCount();
    engine::EngineHost::onPause();
    frames(3);
    EXPECT_FALSE(heard());
    engine::EngineHost::onResume();
    frames(1);
    EXPECT_TRUE(engine::SoundEngine::shared().isBackgroundMusicPlaying());
    EXPECT_EQ(silent->audibleEffectCount(), ambience);
}

// Two copies of one screen at once: the one that goes releases its own use of the shared atlas,
// and the copy that stays keeps drawing its frames.
TEST_F(LeavingTest, AScreenMadeAgainWhileItsCopyLeavesKeepsItsFrames) {
    // The activity base: every activity uses the celebration's "winlion" frames.
    class CopyLayer : public GameBaseLayer {
      protected:
        ~CopyLayer() override = default;
    };
    launch();
    engine::Scene* first = engine::Scene::create();
    auto* leaving = new CopyLayer();
    ASSERT_TRUE(leaving->init());
    first->addChild(leaving);
    engine::Director::shared().runWithScene(first);
    frames(1);
    engine::Scene* second = engine::Scene::create();
    auto* staying = new CopyLayer();
    ASSERT_TRUE(staying->init());
    second->addChild(staying);
    EXPECT_EQ(PersonalApi::plistUsers("s13winlionimg"), 2);
    engine::Director::shared().replaceScene(second);
    frames(2);
    EXPECT_EQ(PersonalApi::plistUsers("s13winlionimg"), 1);
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("winlion1.png"), nullptr);
    engine::Director::shared().replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_EQ(PersonalApi::plistUsers("s13winlionimg"), 0);
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("winlion1.png"), nullptr);

    // The choice screen whose next video is answered at a position that makes a choice screen
    // again: the new one is made while the old one still runs.
    relaunch();
    launchToMenu();
    openStory();
    ASSERT_NE(openAt<VehicleChooseLayer>(1), nullptr);
    key(kEnter);
    frames(1);
    engine::Log::clear();
    videoEnds();
    frames(1);
    ASSERT_EQ(runningName(), "VehicleChooseScene");
    EXPECT_EQ(engine::Log::count("is not in the sprite-frame cache"), 0);
    EXPECT_EQ(PersonalApi::plistUsers("publicImage"), 1);
}

}  // namespace
}  // namespace game_test
