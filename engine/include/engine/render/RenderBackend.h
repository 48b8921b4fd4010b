#pragma once
// What the draw walk draws into: a backend that paints quads (SDL, or nothing at all in tests).

#include <string>

#include "engine/render/Quad.h"

namespace engine {

class Node;
class PixelStore;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Starts a frame (clears the target).
    virtual void beginFrame() {}
    // Draws one quad of the current frame.
    virtual void drawQuad(const Quad& quad) = 0;
    // Ends the frame (presents it or keeps it for a snapshot).
    virtual void endFrame() {}
    // Saves the last finished frame as a PNG file.
    // False (and logged) when the backend cannot or the file cannot be written.
    virtual bool saveSnapshot(const std::string& pngPath) = 0;
    // Told about each visible node just before the node draws itself, in drawing order.
    virtual void nodeVisited(const Node& node) { (void)node; }
    // The memory this backend lends for its copies of textures (loaders decode into it), or
    // null when it keeps them where no loader can write.
    virtual PixelStore* pixelStore() { return nullptr; }
};

}  // namespace engine
