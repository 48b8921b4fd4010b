// Analytics reports forwarded to the host.

#include <gtest/gtest.h>

#include "Umeng/UMengEventType.h"
#include "Umeng/ZBUmeng.h"
#include "Umeng/sendUmengMsg.h"
#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/host/LocalHostBridge.h"

namespace {

// Class path, method name and signature together pick the host method, so it has to be set and
// removed under the same three values. The signature is JNI notation for a String and an int,
// returning nothing.
const char* const kClass = "com/zennabit/wheelora/UmengAnalytics";
const char* const kSig = "(Ljava/lang/String;I)V";

class UmengTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clear();
        // The handler is empty because the tests read the calls that the bridge records.
        bridge_.setMethod(kClass, "sendAnalyticsMeg", kSig, [](const auto&) {});
        engine::HostBridge::setShared(&bridge_);
    }
    // The bridge dies with the fixture, so the shared pointer is cleared before it can dangle.
    void TearDown() override { engine::HostBridge::setShared(nullptr); }

    engine::LocalHostBridge bridge_;
};

TEST_F(UmengTest, EachKindReachesTheHostWithTheNameAndFreesTheString) {
    sendUmengMsg("ZBMainMenuScene", UMengEventTypeBeginPage);
    ZBUmeng::event("mainPage-ClickStudyTargetMenu");
    ZBUmeng::beginLogPageView("A");
    ZBUmeng::endLogPageView("A");

    const auto calls = bridge_.callsTo("sendAnalyticsMeg");
    ASSERT_EQ(calls.size(), 4u);
    // The second number is the kind: 0 for an event, 1 for a page's begin, 2 for its end.
    const std::vector<std::pair<std::string, int>> want = {
        {"ZBMainMenuScene", 1}, {"mainPage-ClickStudyTargetMenu", 0}, {"A", 1}, {"A", 2}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(calls[i].classPath, kClass);
        ASSERT_EQ(calls[i].args.size(), 2u);
        EXPECT_EQ(calls[i].args[0], engine::LocalHostValue(want[i].first));
        EXPECT_EQ(calls[i].args[1], engine::LocalHostValue(want[i].second));
    }
    EXPECT_EQ(bridge_.liveStringCount(), 0u);
    EXPECT_EQ(engine::Log::count("jni:jni-java 执行完毕"), 4);
    EXPECT_FALSE(engine::Log::contains("jni:此方法不存在"));
}

TEST_F(UmengTest, MissingHostMethodIsLoggedAndSkipped) {
    bridge_.removeMethod(kClass, "sendAnalyticsMeg", kSig);
    sendUmengMsg("PuzzlePicLayer", UMengEventTypeEndPage);
    EXPECT_TRUE(bridge_.calls().empty());
    EXPECT_EQ(engine::Log::count("jni:此方法不存在"), 1);
    // The closing line is logged even when the method is missing, so it does not prove that a
    // report was delivered.
    EXPECT_EQ(engine::Log::count("jni:jni-java 执行完毕"), 1);
}

}  // namespace
