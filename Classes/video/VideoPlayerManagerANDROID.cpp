/*
 * Sends the story position to the host as a video number and tracks the answer in static flags,
 * which can be read before a manager exists. A successful lookup in playvideo() raises the pending
 * flag, and takePendingRequest() lowers it. Touch releases are matched by frame number, and
 * ignored scene changes are logged through a latch.
 */
#include "video/VideoPlayerManagerANDROID.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "routing/StoryChangeScene.h"
#include "shell/Globals.h"
#include "shell/PersonalApi.h"

VideoPlayerManagerANDROID* VideoPlayerManagerANDROID::instance_ = nullptr;
bool VideoPlayerManagerANDROID::firstUse_ = true;
bool VideoPlayerManagerANDROID::requestPending_ = false;
bool VideoPlayerManagerANDROID::refusalLogged_ = false;
bool VideoPlayerManagerANDROID::touchesFreedNoted_ = false;
unsigned long VideoPlayerManagerANDROID::touchesFreedAtFrame_ = 0;

VideoPlayerManagerANDROID* VideoPlayerManagerANDROID::sharedManagerANDROID() {
    if (firstUse_) {
        auto* manager = new VideoPlayerManagerANDROID();
        // A failed init leaves firstUse_ true, so the next call tries again.
        instance_ = engine::finishCreate(manager, manager->init());
        if (!instance_) return nullptr;
        // The library's one lasting reference: the manager outlives every scene.
        instance_->retain();
        firstUse_ = false;
    }
    return instance_;
}

bool VideoPlayerManagerANDROID::init() {
    if (!engine::Node::init()) return false;
    instance_ = this;
    engine::log("VideoPlayerManagerANDROID::init");
    singleIntAndroid = 0;
    PersonalApi::addPlist("pu3CloudChange");
    return true;
}

void VideoPlayerManagerANDROID::playvideo() {
    engine::log("VideoPlayerManagerANDROID::playvideo %d", singleIntAndroid);
    engine::HostBridge& bridge = engine::HostBridge::shared();
    std::optional<engine::HostMethod> method =
        bridge.findStaticMethod("com/zennabit/wheelora/Wheelora", "playVideo", "(I)V");
    if (method) {
        engine::log("jni:此函数存在");
        // Both flags are set before the call because a host may answer from inside it; set
        // afterwards, they would overwrite that answer.
        isPlayANDROID = true;
        requestPending_ = true;
        bridge.callStaticVoidMethod(*method, {singleIntAndroid});
    } else {
        engine::log("jni:此函数不存在");
    }
    engine::log("jni-java函数执行完毕");
}

void VideoPlayerManagerANDROID::delayPlayMov() {
    engine::log("VideoPlayerManagerANDROID::delayPlayMov %d", singleIntAndroid);
    changeStoryScene();
}

bool VideoPlayerManagerANDROID::takePendingRequest() {
    // Reading and clearing together lets one request be taken only once: a second call returns
    // false.
    const bool was = requestPending_;
    requestPending_ = false;
    return was;
}

void VideoPlayerManagerANDROID::noteTouchesFreed() {
    touchesFreedNoted_ = true;
    touchesFreedAtFrame_ = engine::Director::shared().getTotalFrames();
}

bool VideoPlayerManagerANDROID::touchesFreedThisFrame() {
    // Noted at frame 120, this holds until the count reaches 121. The flag keeps the initial 0
    // from matching frame 0.
    return touchesFreedNoted_ &&
           touchesFreedAtFrame_ == engine::Director::shared().getTotalFrames();
}

void VideoPlayerManagerANDROID::logIgnoredSceneChange() {
    if (refusalLogged_) return;
    refusalLogged_ = true;
    engine::log("nativeChangeScene: this story screen asked for no video; the call is ignored");
}

void VideoPlayerManagerANDROID::resetForTests() {
    // Picked before firstUse_ is reset, so release() pairs only with the retain of a completed
    // creation.
    VideoPlayerManagerANDROID* manager = firstUse_ ? nullptr : instance_;
    instance_ = nullptr;
    firstUse_ = true;
    requestPending_ = false;
    refusalLogged_ = false;
    touchesFreedNoted_ = false;
    if (manager) manager->release();
}

VideoPlayerManagerANDROID::~VideoPlayerManagerANDROID() {
    // A manager destroyed late must not clear its successor's pointer.
    if (instance_ == this) instance_ = nullptr;
}
