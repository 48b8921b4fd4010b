#include "video/VideoPlayerManagerANDROID.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "routing/StoryChangeScene.h"
#include "shell/Globals.h"
#include "shell/PersonalApi.h"

VideoPlayerManagerANDROID* VideoPlayerManagerANDROID::instance_ = nullptr;
bool VideoPlayerManagerANDROID::firstUse_ = true;

VideoPlayerManagerANDROID* VideoPlayerManagerANDROID::sharedManagerANDROID() {
    if (firstUse_) {
        auto* manager = new VideoPlayerManagerANDROID();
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
        isPlayANDROID = true;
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

void VideoPlayerManagerANDROID::resetForTests() {
    VideoPlayerManagerANDROID* manager = firstUse_ ? nullptr : instance_;
    instance_ = nullptr;
    firstUse_ = true;
    if (manager) manager->release();
}

VideoPlayerManagerANDROID::~VideoPlayerManagerANDROID() {
    if (instance_ == this) instance_ = nullptr;
}
