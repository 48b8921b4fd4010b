#pragma once
// The player's drawing surface: any render backend (the window, or the software surface of a
// headless run) with the player's overlay drawn over each frame before it ends. It also counts
// frames, so the player can tell whether the director drew one (it does not before the first
// scene runs) and draw the overlay on its own.

#include <memory>

#include "engine/render/RenderBackend.h"

class PlayerOverlay;

class PlayerBackend : public engine::RenderBackend {
  public:
    PlayerBackend(std::unique_ptr<engine::RenderBackend> inner,
                  std::shared_ptr<PlayerOverlay> overlay);

    void beginFrame() override;
    void drawQuad(const engine::Quad& quad) override;
    void endFrame() override;
    bool saveSnapshot(const std::string& pngPath) override;
    void nodeVisited(const engine::Node& node) override;
    // The wrapped backend's memory for textures, so pictures are decoded into it as without the
    // overlay.
    engine::PixelStore* pixelStore() override;

    // Frames ended so far.
    long frames() const { return frames_; }
    // A frame with nothing but the overlay (for ticks in which the director drew none).
    void drawOverlayFrame();
    // The wrapped backend.
    engine::RenderBackend& inner() const { return *inner_; }

  private:
    std::unique_ptr<engine::RenderBackend> inner_;
    std::shared_ptr<PlayerOverlay> overlay_;
    long frames_ = 0;
};
