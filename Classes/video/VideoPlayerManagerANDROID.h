#pragma once
// The process-wide object that asks the host for story videos. Made on first use and kept
// for the rest of the process; never added to a scene. It also remembers what the host has
// answered, so that the story's routing takes a scene change only as the answer to a request.

#include "engine/scene/Node.h"

class VideoPlayerManagerANDROID : public engine::Node {
  public:
    // The one manager, made on the first call (which also resets the story position to 0 and
    // caches the frames of "pu3CloudChange.plist").
    static VideoPlayerManagerANDROID* sharedManagerANDROID();
    // Resets the story position and caches the story's shared frames.
    bool init() override;
    // Asks the host to play video number `singleIntAndroid`; marks a host video as playing just
    // before the call, and the request as pending. A host without "playVideo" is logged and
    // nothing changes.
    void playvideo();
    // The story's routing step (what the host's nativeChangeScene runs), after a trace line with
    // the story position. Nothing in the game calls it.
    void delayPlayMov();

    // True while a video the host took has not been answered by a scene change.
    static bool hasPendingRequest() { return requestPending_; }
    // Ends the pending request: answered by a scene change, or given up by the screen that made
    // it. True when one was pending.
    static bool takePendingRequest();
    // The host let touches through (nativeSetTouch); the frame it came in is noted.
    static void noteTouchesFreed();
    // True when nativeSetTouch came since the last frame ran.
    static bool touchesFreedThisFrame();
    // Logs once per story screen that a scene change nobody asked for was ignored.
    static void logIgnoredSceneChange();
    // A new story screen is shown: its first ignored scene change is logged again.
    static void storyScreenShown() { refusalLogged_ = false; }

    // Gives up the process's manager and what the host answered, so that the next
    // sharedManagerANDROID() makes a new one (tests only; a real process keeps its manager).
    static void resetForTests();

  protected:
    VideoPlayerManagerANDROID() = default;
    ~VideoPlayerManagerANDROID() override;

  private:
    static VideoPlayerManagerANDROID* instance_;
    static bool firstUse_;
    static bool requestPending_;
    static bool refusalLogged_;
    static bool touchesFreedNoted_;
    static unsigned long touchesFreedAtFrame_;
};
