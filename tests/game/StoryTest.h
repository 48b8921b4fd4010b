#pragma once
// The fixture of the video story's tests: the game's fixture with a host whose playVideo records
// each video number with the engine time of the call, the menu's route into the story, and the
// host's answer to a story video.

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/base/Clock.h"
#include "menu/UnitMenuLayer.h"
#include "shell/TargetScenes.h"
#include "video/AllVehicleLayer.h"
#include "video/AnimalGameLayer.h"
#include "video/VehicleChooseLayer.h"
#include "video/VideoPlayerManagerANDROID.h"

namespace game_test {

class StoryTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        bridge.setMethod(kWheelora, "playVideo", "(I)V",
                         [this](const std::vector<engine::LocalHostValue>& a) {
                             videos.push_back({a.at(0).asInt(), engine::Clock::now()});
                         });
    }

    // One request for a video, as the host received it.
    struct Video {
        int number;
        double t;
    };

    // The menu's route to the story from the running menu, through the loading screen, which
    // makes the video manager and asks for video 0.
    void openStory() {
        runningLayer<UnitMenuLayer>()->pushLayer(TargetVideoStory);
        frames(1);
        runFor(0.65);
    }

    // The host's answer to a story video: the scene change, then touches back on, then a frame.
    static void videoEnds() {
        wheeloraNativeChangeScene();
        wheeloraNativeSetTouch();
        frames(1);
    }

    // True when the running screen is one of the story's.
    static bool storyScreenRuns() {
        return runningLayer<VehicleFatherLayer>() || runningLayer<AllVehicleLayer>() ||
               runningLayer<VehicleChooseLayer>();
    }

    // The screen that the host's answer makes at story position `value`, as T (null otherwise).
    // The host starts the story when no story screen runs (the mouse game at 0). Otherwise the
    // screen on asks for its next video in its own way (a game by its right answer, the parade
    // by its end, the choice screen by its next or previous button), the position is set to
    // `value` as if the story had come there, and the host answers. What those steps played,
    // logged and asked is cleared from the records; the answer's own is kept.
    template <typename T>
    T* openAt(int value) {
        if (!storyScreenRuns()) {
            videoEnds();
            if (value == 0) return runningLayer<T>();
        }
        if (!VideoPlayerManagerANDROID::hasPendingRequest()) askFromRunningScreen();
        if (!VideoPlayerManagerANDROID::hasPendingRequest())
            ADD_FAILURE() << "the running story screen asked for no video";
        videos.clear();
        engine::SoundLog::clear();
        engine::Log::clear();
        singleIntAndroid = value;
        videoEnds();
        return runningLayer<T>();
    }

    // The running story screen asks for its next video as the child would have it do.
    void askFromRunningScreen() {
        auto pending = [] { return VideoPlayerManagerANDROID::hasPendingRequest(); };
        if (auto* choice = runningLayer<VehicleChooseLayer>()) {
            key(choice->getChildByTag(1) ? kEnter : kLeft);
        } else if (auto* game = runningLayer<AnimalGameLayer>()) {
            if (!game->isAnswered()) {
                wheeloraNativeSetTouch();
                tap(game->getChildByTag(game->data().rightTag)->getPosition());
            }
            runUntil(pending, 4);
        } else if (runningLayer<AllVehicleLayer>()) {
            runUntil(pending, 40);
        }
    }

    // The video numbers asked for, oldest first.
    std::vector<int> videoNumbers() const {
        std::vector<int> out;
        for (const Video& v : videos) out.push_back(v.number);
        return out;
    }

    // What moves the story on, for the story tables.
    enum class Event {
        Open,        // the menu's route into the story
        VideoEnds,   // the host's answer to the video
        Solve,       // the right vehicle touched, then 3.5 s
        Next,        // Enter on the choice screen
        Previous,    // Left on the choice screen
        ParadeEnds,  // 37.4 s of the parade
    };
    // One step of the story: the value before, the event, the video then asked for (-1: none),
    // the screen's scene class and the value afterwards.
    struct Step {
        int before;
        Event event;
        int video;
        std::string screen;
        int after;
    };

    // Plays the steps in order from the running menu, checking each.
    void playStory(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::to_string(step.before) + " -> " + step.screen);
            ASSERT_EQ(singleIntAndroid, step.before);
            videos.clear();
            play(step.event);
            if (step.video < 0)
                EXPECT_TRUE(videos.empty());
            else
                EXPECT_EQ(videoNumbers(), std::vector<int>{step.video});
            EXPECT_EQ(runningName(), step.screen);
            EXPECT_EQ(singleIntAndroid, step.after);
        }
    }

    void play(Event event) {
        switch (event) {
            case Event::Open:
                openStory();
                break;
            case Event::VideoEnds:
                videoEnds();
                break;
            case Event::Solve: {
                auto* game = runningLayer<AnimalGameLayer>();
                ASSERT_NE(game, nullptr);
                tap(game->getChildByTag(game->data().rightTag)->getPosition());
                runFor(3.5);
                break;
            }
            case Event::Next:
                key(kEnter);
                frames(1);
                break;
            case Event::Previous:
                key(kLeft);
                frames(1);
                break;
            case Event::ParadeEnds:
                runFor(37.4);
                break;
        }
    }

    std::vector<Video> videos;
};

}  // namespace game_test
