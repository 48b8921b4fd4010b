// The page draws on the engine's software surface only: its GLES backend (engine/src/render/gles/,
// with the PNG writer its snapshots use) is left out of the page, and this stands in for it so the
// engine's default choice and the player's window link. No context is ever found current, so no
// GlesBackend is ever made here.
#include "engine/render/GlesBackend.h"

namespace engine {

bool GlesBackend::hasCurrentContext() {
    return false;
}

std::unique_ptr<GlesBackend> GlesBackend::createForCurrentContext(int w, int h) {
    (void)w;
    (void)h;
    return nullptr;
}

GlesBackend::~GlesBackend() = default;

void GlesBackend::beginFrame() {}

void GlesBackend::drawQuad(const Quad& quad) {
    (void)quad;
}

void GlesBackend::endFrame() {}

bool GlesBackend::saveSnapshot(const std::string& pngPath) {
    (void)pngPath;
    return false;
}

bool GlesBackend::readPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.clear();
    return false;
}

bool GlesBackend::resize(int w, int h) {
    (void)w;
    (void)h;
    return false;
}

}  // namespace engine
