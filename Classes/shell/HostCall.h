#pragma once
// One call of a static void method of the host activity through the host bridge, with the trace
// lines that go with it. The bridge lookup is made anew each time and never retried; a missing
// method is logged and skipped, and the caller goes on either way.

#include <string>
#include <vector>

#include "engine/host/HostValue.h"

// The two wordings of the trace lines around a host call.
enum class HostCallWording {
    // The launch, the story's video request and the main menu's close-app request:
    // "jni:此函数存在" before the call, "jni:此函数不存在" when the lookup fails,
    // "jni-java函数执行完毕" afterwards in either case.
    Announced,
    // The video-story layers' close-app request and the analytics reports: nothing on success,
    // "jni:此方法不存在" when the lookup fails, "jni:jni-java 执行完毕" afterwards in either case.
    Quiet,
};

// Looks up classPath.name(signature) and calls it with the arguments, logging with the wording.
// Returns true when the method was found (and called). Host strings among the arguments stay the
// caller's to delete.
bool callHostStaticVoid(const std::string& classPath, const std::string& name,
                        const std::string& signature, const std::vector<engine::HostValue>& args,
                        HostCallWording wording);
