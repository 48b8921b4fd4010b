/*
 * Forwards calls to the wrapped backend, which is used unchecked and so must not be null; only
 * endFrame adds work of its own.
 */
#include "PlayerBackend.h"

#include "PlayerOverlay.h"

PlayerBackend::PlayerBackend(std::unique_ptr<engine::RenderBackend> inner,
                             std::shared_ptr<PlayerOverlay> overlay)
    : inner_(std::move(inner)), overlay_(std::move(overlay)) {}

void PlayerBackend::beginFrame() {
    inner_->beginFrame();
}

void PlayerBackend::drawQuad(const engine::Quad& quad) {
    inner_->drawQuad(quad);
}

void PlayerBackend::endFrame() {
    // Drawn while the inner frame is still open and after its other quads, so the overlay lies on
    // top.
    if (overlay_) overlay_->draw(*inner_);
    inner_->endFrame();
    ++frames_;
}

bool PlayerBackend::saveSnapshot(const std::string& pngPath) {
    return inner_->saveSnapshot(pngPath);
}

void PlayerBackend::nodeVisited(const engine::Node& node) {
    inner_->nodeVisited(node);
}

engine::PixelStore* PlayerBackend::pixelStore() {
    return inner_->pixelStore();
}

// Ends through endFrame, so this frame raises frames() too.
void PlayerBackend::drawOverlayFrame() {
    beginFrame();
    endFrame();
}
