// The video story's animal games through EngineHost: the routing from the menu, the six games'
// layouts, animations, sounds and right answers, the glows, the touch gating and the keys.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Clock.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "menu/UnitMenuLayer.h"
#include "menu/UnitMenuScene.h"
#include "nav/NavPostionNodeMap.h"
#include "shell/ActivityStandInLayer.h"
#include "shell/TargetScenes.h"
#include "video/AnimalGameLayer.h"
#include "video/MouseGameLayer.h"
#include "video/MouseGameScene.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace game_test {
namespace {

using engine::Vec2;

class AnimalGameTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The host's playVideo, with the engine time of each call.
        bridge.setMethod(kWheelora, "playVideo", "(I)V",
                         [this](const std::vector<engine::LocalHostValue>& a) {
                             videos.push_back({a.at(0).asInt(), engine::Clock::now()});
                         });
    }

    struct Video {
        int number;
        double t;
    };

    // The host's answer to a story video: the scene change, then touches back on.
    static void videoEnds() {
        wheeloraNativeChangeScene();
        wheeloraNativeSetTouch();
        frames(1);
    }

    // The game of story position `value`, as the host's scene change makes it.
    AnimalGameLayer* openGame(int value) {
        singleIntAndroid = value;
        videoEnds();
        return runningLayer<AnimalGameLayer>();
    }

    // The menu's route to the story (through the loading screen, which makes the video manager
    // and asks for video 0), from the running menu.
    void openStory() {
        runningLayer<UnitMenuLayer>()->pushLayer(TargetVideoStory);
        frames(1);
        runFor(0.65);
    }

    std::vector<int> videoNumbers() const {
        std::vector<int> out;
        for (const Video& v : videos) out.push_back(v.number);
        return out;
    }

    static std::vector<std::string> effectsSince(double t) {
        std::vector<std::string> out;
        for (const engine::SoundLog::Entry& e : engine::SoundLog::entries())
            if (e.op == "playEffect" && e.t >= t - 1e-9) out.push_back(e.file);
        return out;
    }

    // The frames the node shows, frame after frame, until it runs no action (at most `limit`
    // seconds); repeats of the same frame in a row count once. Also gives the time it took.
    static std::vector<std::string> framesShown(engine::Node* node, double& seconds,
                                                double limit = 5) {
        std::vector<std::string> shown{node->describeFrame()};
        const double start = engine::Clock::now();
        while (node->numberOfRunningActions() > 0 && engine::Clock::now() - start < limit) {
            frames(1);
            if (node->describeFrame() != shown.back()) shown.push_back(node->describeFrame());
        }
        seconds = engine::Clock::now() - start;
        return shown;
    }

    static std::vector<std::string> names(const std::string& prefix, std::vector<int> numbers) {
        std::vector<std::string> out;
        for (int n : numbers) {
            std::string name = prefix + std::to_string(n) + ".png";
            if (out.empty() || out.back() != name) out.push_back(name);
        }
        return out;
    }

    std::vector<Video> videos;
};

engine::Node* childAt(engine::Node* layer, const std::string& frame, int z) {
    for (const auto& child : layer->getChildren())
        if (child->describeFrame() == frame && child->getZOrder() == z) return child.get();
    return nullptr;
}

// --- The story from the menu -----------------------------------------------------------------

TEST_F(AnimalGameTest, StoryRunsFromTheMenuThroughTheMouseGameToTheChoiceScreen) {
    launchToMenu();
    enum Event { Open, VideoEnds, Solve };
    struct Row {
        int before;
        Event event;
        int video;  // the video asked for, or -1
        std::string screen;
        int after;
    };
    const Row rows[] = {
        {7, Open, 0, "LoadingScene", 0},
        {0, VideoEnds, -1, "MouseGameScene", 1},
        {1, Solve, 1, "MouseGameScene", 2},
        {2, VideoEnds, -1, "Video story: episode choice", 3},
    };
    singleIntAndroid = 7;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        ASSERT_EQ(singleIntAndroid, row.before);
        videos.clear();
        switch (row.event) {
            case Open:
                openStory();
                break;
            case VideoEnds:
                videoEnds();
                break;
            case Solve: {
                auto* game = runningLayer<AnimalGameLayer>();
                ASSERT_NE(game, nullptr);
                tap(game->getChildByTag(game->data().rightTag)->getPosition());
                runFor(3.5);
                break;
            }
        }
        if (row.video < 0)
            EXPECT_TRUE(videos.empty());
        else
            EXPECT_EQ(videoNumbers(), std::vector<int>{row.video});
        if (row.screen.rfind("Video story: ", 0) == 0) {
            auto* standIn = runningLayer<ActivityStandInLayer>();
            ASSERT_NE(standIn, nullptr);
            EXPECT_EQ(standIn->getTitle(), row.screen);
        } else {
            EXPECT_EQ(runningName(), row.screen);
        }
        EXPECT_EQ(singleIntAndroid, row.after);
    }
}

TEST_F(AnimalGameTest, OpeningTheStoryTwiceMakesOneManagerThatCachesTheCloudFramesOnce) {
    launchToMenu();
    for (int round = 0; round < 2; ++round) {
        openStory();
        EXPECT_EQ(singleIntAndroid, 0);
        engine::Director::shared().replaceScene(UnitMenuScene::create());
        frames(1);
    }
    EXPECT_EQ(videoNumbers(), (std::vector<int>{20, 0, 0}));
    EXPECT_EQ(engine::Ref::liveCountOf("VideoPlayerManagerANDROID"), 1);
    EXPECT_EQ(engine::Log::count("VideoPlayerManagerANDROID::init"), 1);
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("air10.png"), nullptr);
}

// --- The six games ---------------------------------------------------------------------------

struct GameCase {
    int value;
    std::string scene;
    std::string background;
    std::string animal;
    Vec2 animalAt;
    std::vector<std::string> vehicles;
    std::vector<Vec2> places;
    int right;
    std::vector<int> wrong;
    std::string vehicleSound, animalSound;
    std::string word;
    Vec2 wordAt;
    std::string waitPrefix;
    std::vector<int> waitFrames;
    double waitSeconds;
    double soundGap;  // < 0: one animal sound
    std::string wrongPrefix;
    std::vector<int> wrongFrames;
    double wrongSeconds;
};

const std::vector<Vec2> kTwo = {{306, 528}, {723, 528}};
const std::vector<Vec2> kHigh = {{180, 562}, {520, 562}, {860, 562}};
const std::vector<Vec2> kLow = {{180, 164}, {520, 164}, {860, 164}};

const GameCase kGames[] = {
    {0,
     "MouseGameScene",
     "s15bg.jpg",
     "s15mouseturn1.png",
     {496, 303},
     {"VehiclePublicbicycle.png", "VehiclePublicmotorcycle.png"},
     kTwo,
     0,
     {1},
     "pubbicycle.mp3",
     "clickmouse.wav",
     "s15word.png",
     {402, 652},
     "s15mouseturn",
     {1, 2, 3, 4, 1, 2, 3, 4, 1},
     1.8,
     1.0,
     "s15mousehead",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
    {3,
     "DogScene",
     "s16bg.jpg",
     "s16dogtail1.png",
     {540, 268},
     {"VehiclePubliccar.png", "VehiclePublicmotorcycle.png"},
     kTwo,
     1,
     {0},
     "pubmotorcycle.mp3",
     "clickdog.wav",
     "s16word.png",
     {622, 652},
     "s16dogtail",
     {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1},
     1.2,
     1.0,
     "s16doghead",
     {1, 2, 3, 1, 2, 3, 1},
     0.8},
    {6,
     "CatScene",
     "s17bg.jpg",
     "s17catclick1.png",
     {456, 252},
     {"VehiclePublicmotorcycle.png", "VehiclePubliccar.png"},
     kTwo,
     1,
     {0},
     "pubcar.mp3",
     "clickcat.wav",
     "s17word.png",
     {622, 662},
     "s17catclick",
     {1, 2, 1, 2, 1},
     1.0,
     0.5,
     "s17action",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
    {9,
     "LionScene",
     "s18bg.jpg",
     "s18lion1.png",
     {497, 311},
     {"VehiclePublicbus2.png", "VehiclePublictrain2.png", "VehiclePubliccar2.png"},
     kHigh,
     0,
     {1, 2},
     "pubbus.mp3",
     "clicklion.wav",
     "s18word.png",
     {108, 650},
     "s18lion",
     {1, 2, 3, 2, 1},
     1.0,
     0.6,
     "s18lionno",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
    {12,
     "CrocScene",
     "s19bg.jpg",
     "s19croc1.png",
     {673, 198},
     {"VehiclePubliccar2.png", "VehiclePublicplane2.png", "VehiclePublicmotorcycle2.png"},
     kHigh,
     1,
     {0, 2},
     "pubplane.mp3",
     "clickcroc.wav",
     "s19word.png",
     {520, 650},
     "s19croc",
     {1, 2, 1, 2, 1},
     1.0,
     0.6,
     "s19crocno",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
    {15,
     "ElephantScene",
     "s20bg.jpg",
     "s20ele1.png",
     {535, 438},
     {"VehiclePubliccar2.png", "VehiclePublictrain2.png", "VehiclePublicbicycle2.png"},
     kLow,
     1,
     {0, 2},
     "pubtrain.mp3",
     "clickelephant.mp3",
     "s20word.png",
     {530, 112},
     "s20ele",
     {1, 2, 3, 1, 2, 3, 1},
     1.4,
     -1,
     "s20elephoneno",
     {1, 2, 3, 1, 2, 3, 1},
     0.7},
};

TEST_F(AnimalGameTest, EachGamePlaysItsTable) {
    launchToMenu();
    openStory();
    for (const GameCase& g : kGames) {
        SCOPED_TRACE(g.scene);
        videos.clear();
        AnimalGameLayer* game = openGame(g.value);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(runningName(), g.scene);
        EXPECT_EQ(singleIntAndroid, g.value + 1);

        // Layout: background, animal, vehicles on their glows.
        engine::Node* background = childAt(game, g.background, 1);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getPosition(), Vec2(512, 384));
        engine::Sprite* animal = game->getAnimalSprite();
        EXPECT_EQ(animal->describeFrame(), g.animal);
        EXPECT_EQ(animal->getPosition(), g.animalAt);
        EXPECT_EQ(animal->getZOrder(), 3);
        ASSERT_GT(animal->getContentSize().width, 0);  // the atlas frame was found
        for (std::size_t tag = 0; tag < g.vehicles.size(); ++tag) {
            engine::Node* vehicle = game->getChildByTag(int(tag));
            ASSERT_NE(vehicle, nullptr);
            EXPECT_EQ(vehicle->describeFrame(), g.vehicles[tag]);
            EXPECT_EQ(vehicle->getPosition(), g.places[tag]);
            EXPECT_EQ(vehicle->getZOrder(), 3);
            engine::Node* glow = game->getChildByTag(int(tag) + 3);
            ASSERT_NE(glow, nullptr);
            EXPECT_EQ(glow->getPosition(), g.places[tag]);
        }
        if (g.vehicles.size() == 2) {
            EXPECT_EQ(game->getChildByTag(2), nullptr);
            EXPECT_EQ(game->getChildByTag(5), nullptr);
        }

        // The wait animation: the vehicle's name, the frames, the animal's sound(s).
        double t0 = engine::Clock::now();
        tap(g.animalAt);
        double seconds = 0;
        EXPECT_EQ(framesShown(animal, seconds), names(g.waitPrefix, g.waitFrames));
        EXPECT_NEAR(seconds, g.waitSeconds, kFrame + 1e-6);
        runFor(1.2);
        std::vector<std::string> sounds{g.vehicleSound, g.animalSound};
        if (g.soundGap > 0) sounds.push_back(g.animalSound);
        EXPECT_EQ(effectsSince(t0), sounds);
        std::vector<double> animalTimes = effectTimes(g.animalSound);
        if (g.soundGap > 0) {
            ASSERT_GE(animalTimes.size(), 2u);
            EXPECT_NEAR(animalTimes.back() - animalTimes[animalTimes.size() - 2], g.soundGap,
                        kFrame + 1e-6);
        }

        // Each wrong vehicle: the refusal and "wrong.wav"; touched again while the animal
        // refuses, only the mouse sounds again.
        for (int tag : g.wrong) {
            SCOPED_TRACE(tag);
            t0 = engine::Clock::now();
            tap(g.places[tag]);
            frames(1);
            tap(g.places[tag]);
            const bool mouse = g.value == 0;
            const std::vector<std::string> refusals(mouse ? 2 : 1, "wrong.wav");
            EXPECT_EQ(effectsSince(t0), refusals);
            EXPECT_EQ(framesShown(animal, seconds), names(g.wrongPrefix, g.wrongFrames));
            EXPECT_NEAR(seconds + kFrame, g.wrongSeconds, kFrame + 1e-6);
            if (mouse) {
                EXPECT_EQ(animal->getPosition(), Vec2(512, 303));
            }
            runFor(0.2);
        }
        if (g.value == 0) {
            tap(g.animalAt);  // the wait animation puts the mouse back
            EXPECT_EQ(animal->getPosition(), g.animalAt);
            runFor(2);
        }

        // The right answer: word, particles, the vehicle's name; one video 3.45 s later.
        t0 = engine::Clock::now();
        tap(g.places[g.right]);
        EXPECT_EQ(effectsSince(t0),
                  (std::vector<std::string>{"animalchange.mp3", "jumpword.wav", g.vehicleSound}));
        engine::Node* word = game->getChildByTag(6);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->describeFrame(), g.word);
        EXPECT_EQ(word->getPosition(), g.wordAt);
        EXPECT_EQ(word->getZOrder(), 10);
        engine::ParticleSystem* burst = nullptr;
        for (const auto& child : game->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) burst = p;
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->getPosition(), g.places[g.right]);
        EXPECT_EQ(burst->getZOrder(), 1);
        EXPECT_FALSE(game->isTouchEnabled());

        tap(g.places[g.right]);  // answered: nothing more
        tap(g.animalAt);
        EXPECT_EQ(effectsSince(t0).size(), 3u);
        runFor(1.45);
        frames(2);  // the cloud's first frame shows at the first update after it starts
        EXPECT_EQ(animal->describeFrame(), "air1.png");
        runFor(1.0);
        EXPECT_EQ(animal->describeFrame(), "air10.png");
        runFor(0.95);
        EXPECT_TRUE(videos.empty());
        runFor(0.1);
        ASSERT_EQ(videos.size(), 1u);
        EXPECT_EQ(videos[0].number, g.value + 1);
        EXPECT_NEAR(videos[0].t - t0, 3.45, kFrame + 1e-6);
        EXPECT_EQ(singleIntAndroid, g.value + 2);
        EXPECT_EQ(engine::SoundLog::entries().back().t <= videos[0].t, true);
        runFor(5);
        EXPECT_EQ(videos.size(), 1u);
        EXPECT_EQ(animal->describeFrame(), "air10.png");  // the cloud rests on its last frame
    }
    // The games report no page view (the menu's own report is the only one).
    for (const Report& r : reports()) EXPECT_EQ(r.name, "ZBMainMenuScene");
}

}  // namespace
}  // namespace game_test
