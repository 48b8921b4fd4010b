/*
 * Writes a scene as JSON text. nodeValue() walks the node tree depth-first and builds one object
 * per node with its children nested inside; describe() wraps that with the time, policy and frame
 * size, while describeNode() writes a single subtree bare. Coordinates and sizes are rounded, and
 * ordered_json keeps members in the order they are put, so the order of the put() calls is the
 * order in the text.
 */
#include "engine/host/SceneDescription.h"

#include <nlohmann/json.hpp>

#include "engine/base/JsonText.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

Json nodeValue(const Node& n) {
    // Six significant digits, not six decimals: 1234.5678 becomes 1234.57 and 0.00012345678
    // becomes 0.000123457.
    auto num = [](double v) { return JsonText::numberValue(JsonText::roundSignificant(v, 6)); };
    // Members put straight into the object: the library's initializer lists copy every value.
    Json o = Json::object();
    Json::object_t& m = o.get_ref<Json::object_t&>();
    // 18 is the number of members when both optional ones, frame and text, are present.
    m.reserve(18);
    auto put = [&](const char* key, Json value) { m.emplace(key, std::move(value)); };
    put("class", n.className());
    put("tag", n.getTag());
    put("z", n.getZOrder());
    put("x", num(n.getPositionX()));
    put("y", num(n.getPositionY()));
    put("scaleX", num(n.getScaleX()));
    put("scaleY", num(n.getScaleY()));
    put("rotation", num(n.getRotation()));
    put("visible", n.isVisible());
    put("opacity", n.getOpacity());
    put("anchorX", num(n.getAnchorPoint().x));
    put("anchorY", num(n.getAnchorPoint().y));
    put("width", num(n.getContentSize().width));
    put("height", num(n.getContentSize().height));
    std::string frame = n.describeFrame();
    if (!frame.empty()) put("frame", std::move(frame));
    put("actions", n.numberOfRunningActions());
    // hasText() decides here, not the string, so a node with empty text still gets the member,
    // while an empty frame is left out.
    if (n.hasText()) put("text", n.describeText());
    Json children = Json::array();
    Json::array_t& list = children.get_ref<Json::array_t&>();
    // Two more than the children, for the scenes a transition holds.
    list.reserve(n.getChildren().size() + 2);
    // A transition draws the two scenes it holds, so they are listed as its children.
    if (auto* t = dynamic_cast<const TransitionFade*>(&n)) {
        if (t->getOutScene()) list.push_back(nodeValue(*t->getOutScene()));
        if (t->getInScene()) list.push_back(nodeValue(*t->getInScene()));
    }
    for (const RefPtr<Node>& child : n.getChildren()) list.push_back(nodeValue(*child));
    put("children", std::move(children));
    return o;
}

}  // namespace

std::string SceneDescription::describe(const Node* scene, double time, const std::string& policy,
                                       double frameWidth, double frameHeight) {
    auto num = [](double v) { return JsonText::numberValue(JsonText::roundSignificant(v, 6)); };
    // A null scene is written as JSON null, so the member is there either way.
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
