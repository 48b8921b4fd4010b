/*
 * Checks reference counting, deferred release through the shared autorelease pool, and the buffer
 * behind the log. A destructor sets a caller's flag, so a test can see exactly when an object
 * goes, and live counts are compared with the value taken at the start.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
namespace {

struct Probe : Ref {
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }
    bool* destroyed_;
};

TEST(RefTest, PoolAndPointerHoldTheirReferences) {
    int base = Ref::liveCount();
    bool destroyed = false;
    auto* p = new Probe(&destroyed);
    p->autorelease();
    {
        // Creation gave one reference, which the pool will release; held takes the second. The
        // drain therefore leaves one, and the object dies only when the block closes.
        RefPtr<Probe> held(p);
        EXPECT_EQ(p->referenceCount(), 2u);
        AutoreleasePool::shared().drain();
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(Ref::liveCountOf("Probe"), 1);
        EXPECT_EQ(p->className(), "Probe");
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Ref::liveCount(), base);
}

TEST(RefTest, DrainReleasesWhatDestructorsAutorelease) {
    struct Chain : Ref {
        // This runs inside the drain and adds a new object to the pool being emptied, so a single
        // drain call has to release late arrivals too.
        ~Chain() override { (new Probe(destroyed))->autorelease(); }
        bool* destroyed = nullptr;
    };
    bool destroyed = false;
    auto* c = new Chain;
    c->destroyed = &destroyed;
    c->autorelease();
    AutoreleasePool::shared().drain();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
}

TEST(LogTest, KeepsLongLinesWholeAndHandsEachLineOutOnce) {
    Log::setEcho(false);
    Log::clear();
    std::string big(2000, 'x');
    log("%s:%d", big.c_str(), 7);
    log("second");
    auto taken = Log::take();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], big + ":7");
    EXPECT_TRUE(Log::take().empty());
    EXPECT_EQ(Log::count("second"), 1);
    // Ten lines beyond the capacity: both views of the log must then stop at the capacity.
    for (std::size_t i = 0; i < Log::capacity() + 10; ++i) log("n%zu", i);
    EXPECT_EQ(Log::lines().size(), Log::capacity());
    EXPECT_EQ(Log::take().size(), Log::capacity());
    Log::setEcho(true);
}

}  // namespace
}  // namespace engine
