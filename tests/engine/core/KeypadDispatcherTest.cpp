/*
 * Tests the path of a key from the host's numeric code, through the dispatcher's key map, to the
 * layers that listen. Layers join and leave the list of listeners by enabling the keypad and by
 * entering or leaving the running scene, and the list order is the delivery order. Each layer
 * journals what it hears under its own name, so one vector shows both who was called and in what
 * order. Changes made to the list while a key is being delivered are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineTest.h"
#include "engine/core/KeypadDelegate.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

using testing::EngineTest;

// A layer that writes every key it hears into a shared journal as "<name>:<key>".
class KeyLayer : public Layer {
  public:
    static KeyLayer* make(const std::string& name, std::vector<std::string>* journal) {
        auto* l = new KeyLayer;
        l->init();
        l->autorelease();
        l->name_ = name;
        l->journal_ = journal;
        return l;
    }
    void keyBackClicked() override { note("Back"); }
    void keyMenuClicked() override { note("Menu"); }
    void keyEnterClicked() override {
        note("Enter");
        // The hook runs in the middle of a delivery, which lets a test change the listeners at
        // that moment.
        if (onEnterKey) onEnterKey();
    }
    void keyUpClicked() override { note("Up"); }
    void keyDownClicked() override { note("Down"); }
    void keyLeftClicked() override { note("Left"); }
    void keyRightClicked() override { note("Right"); }
    void keyDigitClicked(int d) override { note(std::to_string(d)); }
    std::function<void()> onEnterKey;

  private:
    void note(const std::string& key) { journal_->push_back(name_ + ":" + key); }
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

class KeypadTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director().runWithScene(scene);
        step();
    }
    // The layer is put on stage but does not listen yet: each test enables the keypad itself,
    // because that order decides who hears a key first.
    KeyLayer* addLayer(const std::string& name) {
        KeyLayer* l = KeyLayer::make(name, &journal);
        scene->addChild(l);
        return l;
    }
    KeypadDispatcher& keys() { return *director().getKeypadDispatcher(); }

    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

TEST_F(KeypadTest, TheWholeKeyMap) {
    // Codes 23 and 66 both mean Enter. The digits run on from code 7, so a digit is the code minus
    // 7: 7 gives 0 and 16 gives 9.
    const std::pair<int, const char*> table[] = {
        {4, "Back"},  {82, "Menu"},  {23, "Enter"}, {66, "Enter"}, {19, "Up"}, {20, "Down"},
        {21, "Left"}, {22, "Right"}, {7, "0"},      {8, "1"},      {9, "2"},   {10, "3"},
        {11, "4"},    {12, "5"},     {13, "6"},     {14, "7"},     {15, "8"},  {16, "9"},
    };
    addLayer("a")->setKeypadEnabled(true);
    for (const auto& [code, key] : table) {
        SCOPED_TRACE(code);
        journal.clear();
        EXPECT_TRUE(keys().dispatchHostKey(code));
        EXPECT_EQ(journal, std::vector<std::string>{std::string("a:") + key});
    }
    // Everything else is not ours: the volume keys, the neighbours of the mapped ranges, junk.
    journal.clear();
    for (int code : {24, 25, 0, 3, 5, 6, 17, 18, 65, 67, 81, 83, -1, 1000})
        EXPECT_FALSE(keys().dispatchHostKey(code)) << code;
    EXPECT_TRUE(journal.empty());
}

TEST_F(KeypadTest, MappedKeysAreHandledEvenWithNoListener) {
    // The result says whether the code is in the map, not whether a layer reacted to it.
    EXPECT_TRUE(keys().dispatchHostKey(4));
    EXPECT_FALSE(keys().dispatchHostKey(24));
    EXPECT_FALSE(keys().dispatchHostKey(25));
    // A layer that overrides nothing leaves the answer unchanged.
    Layer* plain = Layer::create();
    plain->setKeypadEnabled(true);
    scene->addChild(plain);
    EXPECT_TRUE(keys().dispatchHostKey(4));
}

TEST_F(KeypadTest, FirstEnabledFirstServedAndReEnablingMovesToTheEnd) {
    KeyLayer* a = addLayer("a");
    KeyLayer* b = addLayer("b");
    // b is enabled first although a was added to the scene first, so the expected order can come
    // only from enabling.
    b->setKeypadEnabled(true);
    a->setKeypadEnabled(true);
    keys().dispatchKey(KeyMessage::Enter);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Enter", "a:Enter"}));
    journal.clear();
    // Disabling gives up the place in the list, so enabling again joins behind a.
    b->setKeypadEnabled(false);
    b->setKeypadEnabled(true);
    keys().dispatchKey(KeyMessage::Enter);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Enter", "b:Enter"}));
    // Enabling twice changes nothing.
    journal.clear();
    a->setKeypadEnabled(true);
    keys().dispatchKey(KeyMessage::Back);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Back", "b:Back"}));
}

TEST_F(KeypadTest, LayersRegisterOnEnterAndLeaveOnExit) {
    KeyLayer* a = KeyLayer::make("a", &journal);
    a->setKeypadEnabled(true);  // not running yet: registers when it enters
    EXPECT_FALSE(keys().hasDelegate(a));
    scene->addChild(a);
    EXPECT_TRUE(keys().hasDelegate(a));
    a->removeFromParentAndCleanup(true);
    // The exit alone takes the layer off the list; the test never disables its keypad.
    EXPECT_FALSE(keys().hasDelegate(a));
    keys().dispatchKey(KeyMessage::Up);
    EXPECT_TRUE(journal.empty());
}

TEST_F(KeypadTest, ChangesDuringADeliveryTakeEffectAfterIt) {
    KeyLayer* a = addLayer("a");
    KeyLayer* b = addLayer("b");
    // Until the callback adds it to the scene, c is held only by the autorelease pool, so no frame
    // may end before that.
    KeyLayer* c = KeyLayer::make("c", &journal);
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    // a, when it hears Enter, removes b (which must not hear this Enter) and adds c (which
    // first hears the next key), then moves itself to the end.
    a->onEnterKey = [&] {
        b->removeFromParentAndCleanup(true);
        scene->addChild(c);
        c->setKeypadEnabled(true);
        // Adding a delegate that is already listed moves it to the end, unlike enabling an enabled
        // layer. Since c joined just before, the next key goes to c and then a.
        keys().addDelegate(a);
    };
    keys().dispatchKey(KeyMessage::Enter);
    EXPECT_EQ(journal, std::vector<std::string>{"a:Enter"});
    // Without this the second Enter would run the hook again and add c to the scene a second time.
    a->onEnterKey = nullptr;
    journal.clear();
    keys().dispatchKey(KeyMessage::Enter);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Enter", "a:Enter"}));
}

TEST_F(KeypadTest, NoKeysBeforeAScene) {
    // Drops the scene that SetUp started, so the dispatcher works with no running scene: the
    // mapped key is still reported as handled, but the delegate does not hear it.
    director().reset();
    KeyLayer* a = KeyLayer::make("a", &journal);
    keys().addDelegate(a);
    EXPECT_TRUE(keys().dispatchHostKey(66));
    EXPECT_TRUE(journal.empty());
    // The layer was registered by hand and never entered a scene, so no exit will take it off the
    // list.
    keys().removeDelegate(a);
}

}  // namespace
}  // namespace engine
