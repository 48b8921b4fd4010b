#pragma once
// The process-wide object that asks the host to play story videos. Made on first use and kept
// for the rest of the process; never added to a scene.

#include "engine/scene/Node.h"

class VideoPlayerManagerANDROID : public engine::Node {
  public:
    // The one manager, made on the first call (which also resets the story position to 0 and
    // caches the frames of "pu3CloudChange.plist").
    static VideoPlayerManagerANDROID* sharedManagerANDROID();
    // Resets the story position and caches the story's shared frames.
    bool init() override;
    // Asks the host to play video number `singleIntAndroid`; marks a host video as playing just
    // before the call. A host without "playVideo" is logged and nothing changes.
    void playvideo();
    // The story's routing step (what the host's nativeChangeScene runs), after a trace line with
    // the story position. Nothing in the game calls it.
    void delayPlayMov();
    // Gives up the process's manager, so that the next sharedManagerANDROID() makes a new one
    // (tests only; a real process keeps its manager).
    static void resetForTests();

  protected:
    VideoPlayerManagerANDROID() = default;
    ~VideoPlayerManagerANDROID() override;

  private:
    static VideoPlayerManagerANDROID* instance_;
    static bool firstUse_;
};
