#pragma once
// The scene description that hosts read: the running scene as one JSON object, every node with
// its class, tag, z, position, scale, rotation, visibility, opacity, anchor, content size, the
// frame shown, the number of running actions, the text of labels, and its children in drawing
// order. A transition lists the scene it leaves and the scene it enters as its first children.

#include <string>

namespace engine {

class Node;

class SceneDescription {
  public:
    // {"time": ..., "policy": ..., "frameWidth": ..., "frameHeight": ..., "scene": NODE or null}.
    static std::string describe(const Node* scene, double time, const std::string& policy,
                                double frameWidth, double frameHeight);
    // One NODE object with its subtree. "frame" appears when the node shows a frame or picture,
    // "text" when it is a text node (even when the text is empty).
    static std::string describeNode(const Node& node);

    // A JSON number: integral values without a fraction, others in at most 6 significant digits;
    // NaN and infinities (which JSON lacks) as null.
    static std::string number(double value);
};

}  // namespace engine
