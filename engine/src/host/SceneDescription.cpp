#include "engine/host/SceneDescription.h"

#include <cmath>
#include <cstdio>

#include "engine/base/JsonText.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionFade.h"

namespace engine {
namespace {

void appendNode(std::string& out, const Node& n) {
    auto field = [&](const char* name, const std::string& value) {
        if (out.back() != '{') out += ", ";
        out += '"';
        out += name;
        out += "\": ";
        out += value;
    };
    auto num = [](double v) { return SceneDescription::number(v); };
    out += '{';
    field("class", JsonText::quote(n.className()));
    field("tag", num(n.getTag()));
    field("z", num(n.getZOrder()));
    field("x", num(n.getPositionX()));
    field("y", num(n.getPositionY()));
    field("scaleX", num(n.getScaleX()));
    field("scaleY", num(n.getScaleY()));
    field("rotation", num(n.getRotation()));
    field("visible", n.isVisible() ? "true" : "false");
    field("opacity", num(n.getOpacity()));
    field("anchorX", num(n.getAnchorPoint().x));
    field("anchorY", num(n.getAnchorPoint().y));
    field("width", num(n.getContentSize().width));
    field("height", num(n.getContentSize().height));
    std::string frame = n.describeFrame();
    if (!frame.empty()) field("frame", JsonText::quote(frame));
    field("actions", num(n.numberOfRunningActions()));
    if (n.hasText()) field("text", JsonText::quote(n.describeText()));
    field("children", "[");
    bool first = true;
    auto appendChild = [&](const Node& child) {
        if (!first) out += ", ";
        first = false;
        appendNode(out, child);
    };
    // A transition draws the two scenes it holds, so they are listed as its children.
    if (auto* t = dynamic_cast<const TransitionFade*>(&n)) {
        if (t->getOutScene()) appendChild(*t->getOutScene());
        if (t->getInScene()) appendChild(*t->getInScene());
    }
    for (const RefPtr<Node>& child : n.getChildren()) appendChild(*child);
    out += "]}";
}

}  // namespace

std::string SceneDescription::describe(const Node* scene, double time, const std::string& policy,
                                       double frameWidth, double frameHeight) {
    std::string out = "{\"time\": " + number(time) + ", \"policy\": " + JsonText::quote(policy) +
                      ", \"frameWidth\": " + number(frameWidth) +
                      ", \"frameHeight\": " + number(frameHeight) + ", \"scene\": ";
    if (scene)
        appendNode(out, *scene);
    else
        out += "null";
    out += '}';
    return out;
}

std::string SceneDescription::describeNode(const Node& node) {
    std::string out;
    appendNode(out, node);
    return out;
}

std::string SceneDescription::number(double value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0) return "0";  // also -0
    char buf[32];
    if (std::fabs(value) < 1e15 && value == std::floor(value))
        std::snprintf(buf, sizeof buf, "%.0f", value);
    else
        std::snprintf(buf, sizeof buf, "%.6g", value);
    return buf;
}

}  // namespace engine
