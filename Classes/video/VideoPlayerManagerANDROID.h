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

  protected:
    VideoPlayerManagerANDROID() = default;
    ~VideoPlayerManagerANDROID() override;

  private:
    static VideoPlayerManagerANDROID* instance_;
    static bool firstUse_;
};
