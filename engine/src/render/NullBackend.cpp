/*
 * Stands in for a renderer without drawing: it records the quads and node visits of the current
 * frame and counts quads and frames. beginFrame() empties the two records but leaves the totals
 * running.
 */
#include "engine/render/NullBackend.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

void NullBackend::beginFrame() {
    frameQuads_.clear();
    visited_.clear();
}

void NullBackend::drawQuad(const Quad& quad) {
    ++quads_;
    frameQuads_.push_back(quad);
}

void NullBackend::endFrame() {
    ++frames_;
}

bool NullBackend::saveSnapshot(const std::string& pngPath) {
    log("NullBackend: no picture to save as %s", pngPath.c_str());
    return false;
}

void NullBackend::nodeVisited(const Node& node) {
    visited_.push_back({node.className(), node.getTag()});
}

// Lists the visits in order, for example "Scene:1 Label:7".
std::string NullBackend::visitedString() const {
    std::string s;
    for (const Visit& v : visited_) {
        if (!s.empty()) s += ' ';
        s += v.className + ':' + std::to_string(v.tag);
    }
    return s;
}

}  // namespace engine
