#include "shell/GameApplication.h"

#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "shell/HostCall.h"

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    // The director owns its view from the start, so the view needs no handing over here.
    engine::View::shared().setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::NoBorder);
    director.setDisplayStats(false);
    // The 1.0 matters: integer 1 / 60 would give an interval of 0.
    director.setAnimationInterval(1.0 / 60);
    engine::Size win = director.getWinSize();
    const engine::Size& frame = engine::View::shared().getFrameSize();
    engine::log("window size: %g x %g points (surface %g x %g pixels)", win.width, win.height,
                frame.width, frame.height);
    callHostStaticVoid("com/zennabit/wheelora/Wheelora", "playVideo", "(I)V", {20},
                       HostCallWording::Announced);
    // True even when the host lacks playVideo, since the result of the call above is dropped.
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::shared().pause();
    engine::SoundEngine::shared().pauseBackgroundMusic();
    // Nothing is heard in the background: the looping effects (the town's ambience) pause too.
    engine::SoundEngine::shared().pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::shared().resume();
    engine::SoundEngine::shared().resumeBackgroundMusic();
    engine::SoundEngine::shared().resumeAllEffects();
}
