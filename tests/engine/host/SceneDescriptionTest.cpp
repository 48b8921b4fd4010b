/*
 * Pins the JSON text that describes a node tree and the frame around it. Numbers and quoted
 * strings are checked first, then a small tree, the top-level object and a running transition.
 * Expectations are literal pieces of the output, so key order and spacing count as part of the
 * format. The transition case goes through the shared Director, which it resets before and after.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/JsonText.h"
#include "engine/core/Director.h"
#include "engine/host/SceneDescription.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {

// Its hasText() makes the description carry a "text" key even while the string is empty.
class TextNode : public Node {
  public:
    std::string describeText() const override { return text; }
    bool hasText() const override { return true; }
    std::string text;
};

// Overrides describeFrame() alone, so its description gains a "frame" key but no "text" key.
class PictureNode : public Node {
  public:
    std::string describeFrame() const override { return "circle_focus.png"; }
};

TEST(SceneDescriptionTest, NumbersAndStringsAreValidJson) {
    struct Case {
        double v;
        const char* text;
    };
    // Values are rounded to six significant digits: 0.9f widens to about 0.89999998 as a double,
    // yet must print as 0.9. JSON has no form for NaN or infinity, hence null.
    const Case numbers[] = {{0, "0"},
                            {-0.0, "0"},
                            {1024, "1024"},
                            {-1, "-1"},
                            {0.9f, "0.9"},
                            {12.35, "12.35"},
                            {1.0 / 3, "0.333333"},
                            {1e20, "1e+20"},
                            {std::numeric_limits<double>::quiet_NaN(), "null"},
                            {std::numeric_limits<double>::infinity(), "null"}};
    for (const Case& c : numbers) EXPECT_EQ(SceneDescription::number(c.v), c.text) << c.v;

    EXPECT_EQ(JsonText::quote("Loading..."), "\"Loading...\"");
    EXPECT_EQ(JsonText::quote("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
    EXPECT_EQ(JsonText::quote("\xE8\xBD\xA6"), "\"\xE8\xBD\xA6\"");  // UTF-8 kept
    // A byte that is not UTF-8 would make the whole description unreadable JSON.
    EXPECT_EQ(JsonText::quote("a\xFF"), "\"a\xEF\xBF\xBD\"");
}

TEST(SceneDescriptionTest, DescribesEveryFieldAndChildrenInDrawingOrder) {
    RefPtr<Node> root = Node::create();
    root->setTag(7);
    root->setPosition(10, 20.5f);
    root->setScaleX(1);
    root->setScaleY(0.9f);
    root->setRotation(-30);
    root->setOpacity(128);
    root->setVisible(false);
    root->setAnchorPoint({0.5f, 0.5f});
    root->setContentSize({100, 50});

    auto* picture = new PictureNode;
    picture->autorelease();
    auto* text = new TextNode;
    text->autorelease();  // an empty text is still listed
    // The picture goes in first but has the higher z, so insertion order alone would list it
    // before the text.
    root->addChild(picture, 2, 11);
    root->addChild(text, -1, 12);
    // From here the nodes live on the references held by root and by their parent, not on the
    // pool's.
    AutoreleasePool::shared().drain();

    std::string d = SceneDescription::describeNode(*root);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the children are checked separately below.
    EXPECT_EQ(d.rfind("{\"class\": \"Node\", \"tag\": 7, \"z\": 0, \"x\": 10, \"y\": 20.5, "
                      "\"scaleX\": 1, \"scaleY\": 0.9, \"rotation\": -30, \"visible\": false, "
                      "\"opacity\": 128, \"anchorX\": 0.5, \"anchorY\": 0.5, \"width\": 100, "
                      "\"height\": 50, \"actions\": 0, \"children\": [",
                      0),
              0u)
        << d;
    std::size_t textAt = d.find("\"class\": \"TextNode\"");
    std::size_t pictureAt = d.find("\"class\": \"PictureNode\"");
    // Both must be found before they are compared: npos is the largest value, so a missing picture
    // would pass the order check.
    ASSERT_NE(textAt, std::string::npos);
    ASSERT_NE(pictureAt, std::string::npos);
    EXPECT_LT(textAt, pictureAt);  // z -1 draws before z 2
    EXPECT_NE(d.find("\"tag\": 12, \"z\": -1"), std::string::npos);
    EXPECT_NE(d.find("\"actions\": 0, \"text\": \"\", \"children\": []"), std::string::npos);
    EXPECT_NE(d.find("\"frame\": \"circle_focus.png\", \"actions\": 0, \"children\": []"),
              std::string::npos);
    EXPECT_EQ(d.find("\"frame\"", 0), d.rfind("\"frame\""));  // only the picture has one
    // The first pair closes the last child's empty list and object, the second pair those of the
    // root.
    EXPECT_EQ(d.substr(d.size() - 4), "]}]}");
}

TEST(SceneDescriptionTest, TheTopLevelObjectHoldsTheSceneOrNull) {
    EXPECT_EQ(SceneDescription::describe(nullptr, 12.35, "noBorder", 1024, 768),
              "{\"time\": 12.35, \"policy\": \"noBorder\", \"frameWidth\": 1024, "
              "\"frameHeight\": 768, \"scene\": null}");
    RefPtr<Scene> scene = Scene::create();
    std::string d = SceneDescription::describe(scene.get(), 0, "exactFit", 800, 600);
    EXPECT_NE(d.find("\"scene\": {\"class\": \"Scene\""), std::string::npos) << d;
    // This is the scene node's own size, which differs from the 800 x 600 frame passed in.
    EXPECT_NE(d.find("\"width\": 1024, \"height\": 768"), std::string::npos) << d;
}

TEST(SceneDescriptionTest, ATransitionListsBothScenes) {
    Director& director = Director::shared();
    director.reset();
    // The local types give each scene a class name of its own, by which it can be found in the
    // text.
    struct OutScene : Scene {};
    auto* out = new OutScene;
    out->init();
    out->autorelease();
    director.runWithScene(out);
    director.mainLoop(1.0f / 60);
    struct InScene : Scene {};
    auto* in = new InScene;
    in->init();
    in->autorelease();
    director.replaceScene(TransitionFade::create(1, in));
    // One step of 1/60 is far short of the fade's duration of 1, so both scenes still take part.
    director.mainLoop(1.0f / 60);
    std::string d = SceneDescription::describeNode(*director.getRunningScene());
    std::size_t t = d.find("\"class\": \"TransitionFade\"");
    std::size_t o = d.find("\"class\": \"OutScene\"");
    std::size_t i = d.find("\"class\": \"InScene\"");
    // Index 1 is just after the opening brace, so the transition is the outermost object and the
    // scenes lie inside it.
    EXPECT_EQ(t, 1u) << d;
    EXPECT_LT(t, o);
    EXPECT_LT(o, i);
    EXPECT_NE(i, std::string::npos) << d;
    director.reset();
}

}  // namespace
}  // namespace engine
