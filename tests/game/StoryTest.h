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

    // The screen that the scene change makes at story position `value`, as T (null otherwise).
    template <typename T>
    T* openAt(int value) {
        singleIntAndroid = value;
        videoEnds();
        return runningLayer<T>();
    }

    // The video numbers asked for, oldest first.
    std::vector<int> videoNumbers() const {
        std::vector<int> out;
        for (const Video& v : videos) out.push_back(v.number);
        return out;
    }

    std::vector<Video> videos;
};

}  // namespace game_test
