#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/host/JniHostBridge.h"
#include "engine/host/LocalHostBridge.h"

namespace engine {
namespace {

const char* kWheelora = "com/zennabit/wheelora/Wheelora";
const char* kUmeng = "com/zennabit/wheelora/UmengAnalytics";

class LocalHostBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        HostBridge::setShared(&bridge);
    }
    void TearDown() override {
        // The shared pointer refers to a member of this fixture, so it must be cleared before the
        // fixture is destroyed.
        HostBridge::setShared(nullptr);
        Log::setEcho(true);
    }
    LocalHostBridge bridge;
};

TEST_F(LocalHostBridgeTest, SharedIsTheOverrideThenTheDefault) {
    EXPECT_EQ(&HostBridge::shared(), &bridge);
    // With no override and no JNI bridge installed, shared falls back to the default local bridge.
    HostBridge::setShared(nullptr);
    EXPECT_FALSE(JniHostBridge::isInstalled());
    EXPECT_EQ(&HostBridge::shared(), &LocalHostBridge::defaultBridge());
}

TEST_F(LocalHostBridgeTest, FindsOnlyTheExactClassNameAndSignature) {
    // A method without a handler is valid: it can be found and called, and its calls are recorded.
    bridge.setMethod(kWheelora, "playVideo", "(I)V", nullptr);
    EXPECT_TRUE(bridge.findStaticMethod(kWheelora, "playVideo", "(I)V"));
    // A signature must match as text, so another parameter list is another method.
    EXPECT_FALSE(bridge.findStaticMethod(kWheelora, "playVideo", "()V"));
    EXPECT_FALSE(bridge.findStaticMethod(kUmeng, "playVideo", "(I)V"));
    EXPECT_FALSE(bridge.findStaticMethod(kWheelora, "closeApp", "()V"));
    EXPECT_TRUE(Log::contains("no static method com/zennabit/wheelora/Wheelora.closeApp()V"));

    EXPECT_TRUE(bridge.removeMethod(kWheelora, "playVideo", "(I)V"));
    EXPECT_FALSE(bridge.removeMethod(kWheelora, "playVideo", "(I)V"));
    EXPECT_FALSE(bridge.findStaticMethod(kWheelora, "playVideo", "(I)V"));

    // The first signature is well formed but returns an int, while the bridge makes void calls;
    // the second is malformed. Both are refused and nothing is stored.
    EXPECT_FALSE(bridge.setMethod(kWheelora, "bad", "(I)I", nullptr));
    EXPECT_FALSE(bridge.setMethod(kWheelora, "bad", "(I", nullptr));
    EXPECT_FALSE(bridge.hasMethod(kWheelora, "bad", "(I)I"));
}

TEST_F(LocalHostBridgeTest, CallsTheHandlerAndRecordsTheCall) {
    std::vector<LocalHostValue> seen;
    bridge.setMethod(kUmeng, "sendAnalyticsMeg", "(Ljava/lang/String;I)V",
                     [&](const std::vector<LocalHostValue>& args) { seen = args; });
    auto m = bridge.findStaticMethod(kUmeng, "sendAnalyticsMeg", "(Ljava/lang/String;I)V");
    ASSERT_TRUE(m);
    HostString name = bridge.newHostString("ZBMainMenuScene");
    EXPECT_EQ(bridge.liveStringCount(), 1u);
    bridge.callStaticVoidMethod(*m, {name, 1});
    // The caller owns the string reference and gives it up after the call; the live count shows
    // leaks.
    bridge.deleteLocalRef(name);
    EXPECT_EQ(bridge.liveStringCount(), 0u);

    // The handler received the text itself, not the handle, so it can still be compared after the
    // string was deleted.
    EXPECT_EQ(seen, (std::vector<LocalHostValue>{"ZBMainMenuScene", 1}));
    ASSERT_EQ(bridge.calls().size(), 1u);
    const LocalHostCall& c = bridge.calls()[0];
    EXPECT_EQ(c.classPath, kUmeng);
    EXPECT_EQ(c.name, "sendAnalyticsMeg");
    EXPECT_EQ(c.signature, "(Ljava/lang/String;I)V");
    EXPECT_EQ(bridge.callsTo("sendAnalyticsMeg").size(), 1u);
    bridge.clearCalls();
    EXPECT_TRUE(bridge.calls().empty());
}

TEST_F(LocalHostBridgeTest, SkipsCallsThatWouldBeFaultsUnderJni) {
    int handled = 0;
    bridge.setMethod(kUmeng, "sendAnalyticsMeg", "(Ljava/lang/String;I)V",
                     [&](const std::vector<LocalHostValue>&) { ++handled; });
    auto m = *bridge.findStaticMethod(kUmeng, "sendAnalyticsMeg", "(Ljava/lang/String;I)V");
    HostString s = bridge.newHostString("x");

    // Four calls here are skipped: wrong order, too few arguments, a deleted string and a handle
    // that was never filled. The second delete is logged too, but it is not a call and doesn't add
    // to the count of 4.
    bridge.callStaticVoidMethod(m, {1, s});  // wrong order
    bridge.callStaticVoidMethod(m, {s});     // too few
    bridge.deleteLocalRef(s);
    bridge.callStaticVoidMethod(m, {s, 1});  // a deleted string
    bridge.deleteLocalRef(s);                // deleted twice
    bridge.callStaticVoidMethod(m, {HostString(), 1});
    EXPECT_EQ(handled, 0);
    // Skipped calls must not be recorded either, or a test would take them for calls the host
    // received.
    EXPECT_TRUE(bridge.calls().empty());
    EXPECT_EQ(Log::count("call skipped"), 4);
    EXPECT_TRUE(Log::contains("which is not live"));

    bridge.removeMethod(kUmeng, "sendAnalyticsMeg", "(Ljava/lang/String;I)V");
    // The method found earlier outlives its registration, so the bridge has to look again at call
    // time.
    bridge.callStaticVoidMethod(m, {bridge.newHostString("y"), 0});
    EXPECT_TRUE(Log::contains("was removed after its lookup"));
    EXPECT_EQ(handled, 0);
}

TEST_F(LocalHostBridgeTest, AHandlerMayCallBackIntoTheBridge) {
    // The player's playVideo handler may finish at once and call the game, which calls the host.
    bridge.setMethod(kWheelora, "closeApp", "()V", nullptr);
    bridge.setMethod(kWheelora, "playVideo", "(I)V", [&](const std::vector<LocalHostValue>&) {
        // The handler removes its own registration while it runs, so the bridge must not depend on
        // that entry after starting the handler.
        bridge.removeMethod(kWheelora, "playVideo", "(I)V");
        auto close = bridge.findStaticMethod(kWheelora, "closeApp", "()V");
        ASSERT_TRUE(close);
        bridge.callStaticVoidMethod(*close, {});
    });
    bridge.callStaticVoidMethod(*bridge.findStaticMethod(kWheelora, "playVideo", "(I)V"), {20});
    ASSERT_EQ(bridge.calls().size(), 2u);
    // The outer call comes first, which shows that a call is recorded before its handler runs.
    // Recorded afterwards, closeApp would be at index 0.
    EXPECT_EQ(bridge.calls()[0].name, "playVideo");
    EXPECT_EQ(bridge.calls()[0].args, std::vector<LocalHostValue>{20});
    EXPECT_EQ(bridge.calls()[1].name, "closeApp");
    EXPECT_FALSE(bridge.hasMethod(kWheelora, "playVideo", "(I)V"));
}

}  // namespace
}  // namespace engine
