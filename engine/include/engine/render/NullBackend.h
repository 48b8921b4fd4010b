#pragma once
// A backend that draws nothing and records what it was asked to draw, for tests and headless runs.

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class NullBackend : public RenderBackend {
  public:
    // One node met by the draw walk.
    struct Visit {
        std::string className;
        int tag;
    };

    void beginFrame() override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    // There is no picture to save: false, logged.
    bool saveSnapshot(const std::string& pngPath) override;
    void nodeVisited(const Node& node) override;

    // Frames finished so far.
    int frames() const { return frames_; }
    // Quads drawn so far, over all frames.
    int quads() const { return quads_; }
    // Quads of the current (or last) frame.
    const std::vector<Quad>& frameQuads() const { return frameQuads_; }
    // Nodes visited in the current (or last) frame, in drawing order.
    const std::vector<Visit>& visited() const { return visited_; }
    // The visited nodes as "Class:tag" joined by spaces, handy for comparisons in tests.
    std::string visitedString() const;

  private:
    int frames_ = 0;
    int quads_ = 0;
    std::vector<Quad> frameQuads_;
    std::vector<Visit> visited_;
};

}  // namespace engine
