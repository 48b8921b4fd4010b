/*
 * Tests the shared notification centre: a post calls the callbacks registered under its name in
 * the order they were added, even when callbacks change the registrations meanwhile. The centre
 * outlives each test, so the tests leave no observers behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/base/RefPtr.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

using testing::EngineTest;

class NotificationCenterTest : public EngineTest {
  protected:
    NotificationCenter& centre = NotificationCenter::shared();
    std::vector<std::string> journal;
    // Only the addresses are used, to tell observers apart; the values are not read.
    int a = 0, b = 0, c = 0;  // observer identities
};

TEST_F(NotificationCenterTest, PostsReachTheObserversOfTheNameInOrder) {
    RefPtr<Node> payload = Node::create();
    // A question mark in the journal would mean that the callback got some other object than the
    // one posted.
    centre.addObserver(&b, "n", [&](Ref* o) { journal.push_back(o == payload.get() ? "b" : "?"); });
    centre.addObserver(&a, "n", [&](Ref*) { journal.push_back("a"); });
    centre.addObserver(&a, "n", [&](Ref*) { journal.push_back("a-again"); });  // ignored
    centre.addObserver(&c, "other", [&](Ref*) { journal.push_back("c"); });
    centre.postNotification("n", payload.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
    centre.removeObserver(&b, "n");
    centre.removeAllObservers(&a);
    journal.clear();
    centre.postNotification("n");
    EXPECT_TRUE(journal.empty());
    centre.removeAllObservers(&c);
    EXPECT_EQ(centre.observerCount(), 0u);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostAreSafe) {
    // During the first post, b is removed before its turn and c is added too late, so only a is
    // heard. The second post reaches c alone.
    centre.addObserver(&a, "n", [&](Ref*) {
        journal.push_back("a");
        centre.removeObserver(&b, "n");
        centre.addObserver(&c, "n", [&](Ref*) { journal.push_back("c"); });
        centre.removeAllObservers(&a);
    });
    centre.addObserver(&b, "n", [&](Ref*) { journal.push_back("b"); });
    centre.postNotification("n");
    EXPECT_EQ(journal, std::vector<std::string>{"a"});
    centre.postNotification("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c"}));
    centre.removeAllObservers(&c);
}

TEST_F(NotificationCenterTest, ADestroyedNodeStopsObserving) {
    int calls = 0;
    {
        RefPtr<Node> n = Node::create();
        centre.addObserver(n.get(), "n", [&](Ref*) { ++calls; });
        // Drops the pool's reference from create(), so that n holds the last one and the node dies
        // at the closing brace, before the post.
        AutoreleasePool::shared().drain();
    }
    centre.postNotification("n");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(centre.observerCount(), 0u);
}

}  // namespace
}  // namespace engine
