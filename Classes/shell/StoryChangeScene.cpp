#include "shell/StoryChangeScene.h"

#include "engine/base/Log.h"

void changeStoryScene() {
    // The video story's scenes are a later piece; until then the call is only traced.
    engine::log("nativeChangeScene: no video story yet; nothing changes");
}
