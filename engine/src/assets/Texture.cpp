#include "engine/assets/Texture.h"

#include <new>

#include "engine/base/Log.h"

namespace engine {

bool Texture::checkSize(int w, int h, std::size_t bytes, const std::string& name) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        log("Texture '%s': size %d x %d is outside 1..%d", name.c_str(), w, h, kMaxSide);
        return false;
    }
    std::size_t want = std::size_t(w) * std::size_t(h) * 4;
    if (bytes != want) {
        log("Texture '%s': %zu bytes of pixels for %d x %d (want %zu)", name.c_str(), bytes, w, h,
            want);
        return false;
    }
    return true;
}

Texture* Texture::createWithRgba(int w, int h, std::vector<uint8_t> rgba, bool premultiplied,
                                 const std::string& name) {
    if (!checkSize(w, h, rgba.size(), name)) return nullptr;
    Texture* t = new (std::nothrow) Texture();
    if (!t) return nullptr;
    t->width_ = w;
    t->height_ = h;
    t->pixels_ = std::move(rgba);
    t->premultiplied_ = premultiplied;
    t->name_ = name;
    t->autorelease();
    return t;
}

Texture::~Texture() {
    if (backendRelease_ && backendHandle_) backendRelease_(backendOwner_, backendHandle_, this);
}

bool Texture::replacePixels(int w, int h, std::vector<uint8_t> rgba, bool premultiplied) {
    if (!checkSize(w, h, rgba.size(), name_)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    premultiplied_ = premultiplied;
    ++version_;
    return true;
}

void Texture::setBackendSlot(void* owner, void* handle, std::uint64_t madeFromVersion,
                             BackendRelease release) const {
    backendOwner_ = owner;
    backendHandle_ = handle;
    backendVersion_ = madeFromVersion;
    backendRelease_ = release;
}

void Texture::clearBackendSlot() const {
    setBackendSlot(nullptr, nullptr, 0, nullptr);
}

void Texture::releaseBackendSlot() const {
    BackendRelease release = backendRelease_;
    void* owner = backendOwner_;
    void* handle = backendHandle_;
    clearBackendSlot();
    if (release && handle) release(owner, handle, this);
}

}  // namespace engine
