#include "engine/host/SceneDescription.h"

#include <nlohmann/json.hpp>

#include "engine/base/JsonText.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {

nlohmann::ordered_json nodeValue(const Node& n) {
    auto num = [](double v) { return JsonText::numberValue(JsonText::roundSignificant(v, 6)); };
    nlohmann::ordered_json o = {
        {"class", n.className()},
        {"tag", n.getTag()},
        {"z", n.getZOrder()},
        {"x", num(n.getPositionX())},
        {"y", num(n.getPositionY())},
        {"scaleX", num(n.getScaleX())},
        {"scaleY", num(n.getScaleY())},
        {"rotation", num(n.getRotation())},
        {"visible", n.isVisible()},
        {"opacity", n.getOpacity()},
        {"anchorX", num(n.getAnchorPoint().x)},
        {"anchorY", num(n.getAnchorPoint().y)},
        {"width", num(n.getContentSize().width)},
        {"height", num(n.getContentSize().height)},
    };
    std::string frame = n.describeFrame();
    if (!frame.empty()) o["frame"] = frame;
    o["actions"] = n.numberOfRunningActions();
    if (n.hasText()) o["text"] = n.describeText();
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    // A transition draws the two scenes it holds, so they are listed as its children.
    if (auto* t = dynamic_cast<const TransitionFade*>(&n)) {
        if (t->getOutScene()) children.push_back(nodeValue(*t->getOutScene()));
        if (t->getInScene()) children.push_back(nodeValue(*t->getInScene()));
    }
    for (const RefPtr<Node>& child : n.getChildren()) children.push_back(nodeValue(*child));
    o["children"] = std::move(children);
    return o;
}

}  // namespace

std::string SceneDescription::describe(const Node* scene, double time, const std::string& policy,
                                       double frameWidth, double frameHeight) {
    auto num = [](double v) { return JsonText::numberValue(JsonText::roundSignificant(v, 6)); };
    nlohmann::ordered_json o = {{"time", num(time)},
                                {"policy", policy},
                                {"frameWidth", num(frameWidth)},
                                {"frameHeight", num(frameHeight)},
                                {"scene", scene ? nodeValue(*scene) : nlohmann::ordered_json()}};
    return JsonText::write(o);
}

std::string SceneDescription::describeNode(const Node& node) {
    return JsonText::write(nodeValue(node));
}

std::string SceneDescription::number(double value) {
    return JsonText::number(JsonText::roundSignificant(value, 6));
}

}  // namespace engine
