/*
 * Holds one picture as its size and straight rows of four-byte RGBA pixels, together with whether
 * it is fully opaque. Once a source file is known the pixels may be dropped; they are then decoded
 * from that file again on demand, either back into the vector or straight into a span the caller
 * supplies. A render backend attaches its own copy through a slot of owner, handle and callbacks.
 * The version recorded in that slot can be compared with the texture's, which rises when the
 * pixels are replaced.
 */
#include "engine/assets/Texture.h"

#include <algorithm>
#include <new>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {

bool Texture::checkSize(int w, int h, std::size_t bytes, const std::string& name) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        log("Texture '%s': size %d x %d is outside 1..%d", name.c_str(), w, h, kMaxSide);
        return false;
    }
    // Widened before multiplying, so the product is not formed in int. A 2 x 3 picture wants
    // exactly 24 bytes; both more and fewer are refused.
    std::size_t want = std::size_t(w) * std::size_t(h) * 4;
    if (bytes != want) {
        log("Texture '%s': %zu bytes of pixels for %d x %d (want %zu)", name.c_str(), bytes, w, h,
            want);
        return false;
    }
    return true;
}

// The result is autoreleased: a caller that wants to keep it must take a reference of its own.
// Null means the size check or the allocation failed.
Texture* Texture::createWithRgba(int w, int h, std::vector<uint8_t> rgba, bool premultiplied,
                                 const std::string& name) {
    if (!checkSize(w, h, rgba.size(), name)) return nullptr;
    Texture* t = new (std::nothrow) Texture();
    if (!t) return nullptr;
    t->setPixels(w, h, std::move(rgba));
    t->premultiplied_ = premultiplied;
    t->name_ = name;
    t->autorelease();
    return t;
}

Texture* Texture::createUnfilled(int w, int h, bool premultiplied, const std::string& name) {
    // The byte count comes from the same two sides, so just the range test can fail here. Clamping
    // at 0 keeps a negative side from becoming a huge unsigned number.
    if (!checkSize(w, h, std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)) * 4, name))
        return nullptr;
    Texture* t = new (std::nothrow) Texture();
    if (!t) return nullptr;
    t->width_ = w;
    t->height_ = h;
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
    setPixels(w, h, std::move(rgba));
    premultiplied_ = premultiplied;
    // A backend copy made from the former version can now be told as stale. A refused replacement
    // returns earlier and leaves pixels and version as they were.
    ++version_;
    return true;
}

void Texture::setPixels(int w, int h, std::vector<uint8_t> rgba) {
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    opaque_ = true;
    // Starts at the first alpha byte, index 3, and steps a pixel at a time; the first alpha other
    // than 255 ends the scan.
    for (std::size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
}

// Reads released pixels again from the source file and keeps them. On failure the returned vector
// is empty, so callers must check its size before indexing.
const std::vector<uint8_t>& Texture::pixels() const {
    if (!pixels_.empty() || sourceFile_.empty()) return pixels_;
    std::string bytes;
    if (!FileUtils::shared().getFileData(sourceFile_, bytes)) return pixels_;  // logged there
    int w = 0, h = 0;
    bool premultiplied = false;
    std::vector<uint8_t> rgba;
    if (!TextureCache::decodePicture(bytes, sourceFile_, w, h, rgba, premultiplied)) return pixels_;
    if (w != width_ || h != height_) {
        log("Texture '%s': the file now holds %d x %d pixels, not %d x %d; not read again",
            name_.c_str(), w, h, width_, height_);
        return pixels_;
    }
    pixels_ = std::move(rgba);
    return pixels_;
}

bool Texture::writePixels(const PixelStore::Span& span) const {
    if (!pixels_.empty()) {
        PixelStore::writeRgba(span, pixels_.data(), width_ * 4, width_, height_);
        return true;
    }
    if (sourceFile_.empty()) {
        log("Texture '%s': no pixels to write", name_.c_str());
        return false;
    }
    std::string bytes;
    if (!FileUtils::shared().getFileData(sourceFile_, bytes)) return false;  // logged there
    int w = 0, h = 0;
    bool premultiplied = false, intoSpan = false;
    std::vector<uint8_t> rgba;
    const PixelStore::Destination into = [&](int dw, int dh, PixelStore::Span& out) {
        // Refusing the span makes the decoder fill rgba instead, which leaves intoSpan false. A
        // picture of another size is thus never written into the caller's memory.
        if (dw != width_ || dh != height_ || out.bytes > span.bytes) return false;  // judged below
        out = span;
        intoSpan = true;
        return true;
    };
    if (!TextureCache::decodePicture(bytes, sourceFile_, w, h, rgba, premultiplied, into))
        return false;
    if (intoSpan) return true;
    log("Texture '%s': the file now holds %d x %d pixels, not %d x %d; not read again",
        name_.c_str(), w, h, width_, height_);
    return false;
}

bool Texture::releasePixels() const {
    if (sourceFile_.empty() || pixels_.empty()) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    // Without a source file nothing is dropped, since it could not be read again.
    std::vector<uint8_t>().swap(pixels_);
    return true;
}

bool Texture::isRectOpaque(int x, int y, int w, int h) const {
    // Clips to the picture: at width 100, x = -10 with w = 30 leaves columns 0 to 19. A rectangle
    // with nothing left gets the whole picture's answer.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (opaque_ || x0 >= x1 || y0 >= y1) return opaque_;
    // The whole picture is judged already: no need to read a released picture again for it.
    if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) return false;
    // The rectangle of a span of the whole picture: alpha is the fourth byte in either order.
    const auto rectOpaque = [&](const PixelStore::Span& whole) {
        const PixelStore::Span rect{
            whole.pixels + std::size_t(y0) * std::size_t(whole.pitch) + std::size_t(x0) * 4,
            whole.pitch, whole.order};
        return PixelStore::allOpaque(rect, x1 - x0, y1 - y0);
    };
    // A backend that holds its copy in memory answers from it (straightening keeps alpha): no
    // second copy of the picture is made.
    PixelStore::Span lent;
    if (pixels_.empty() && backendRead_ && backendHandle_ &&
        backendRead_(backendOwner_, backendHandle_, lent))
        return rectOpaque(lent);
    // Pixels read again for this stay until a backend that holds its copy draws the texture
    // again, so the frames of a whole list are judged on one read.
    const std::vector<uint8_t>& px = pixels();
    // Guards the scan against pixels that could not be read again; such a rectangle counts as not
    // opaque.
    if (px.size() != std::size_t(width_) * std::size_t(height_) * 4) return false;
    // The span is only read.
    return rectOpaque(PixelStore::Span{const_cast<uint8_t*>(px.data()), width_ * 4});
}

void Texture::setBackendSlot(void* owner, void* handle, std::uint64_t madeFromVersion,
                             BackendRelease release, BackendRead read) const {
    backendOwner_ = owner;
    backendHandle_ = handle;
    backendVersion_ = madeFromVersion;
    backendRelease_ = release;
    backendRead_ = read;
}

void Texture::clearBackendSlot() const {
    setBackendSlot(nullptr, nullptr, 0, nullptr);
}

void Texture::releaseBackendSlot() const {
    BackendRelease release = backendRelease_;
    void* owner = backendOwner_;
    void* handle = backendHandle_;
    // Emptied before the callback runs, so the callback finds no slot on the texture and the
    // destructor cannot release the same handle twice.
    clearBackendSlot();
    if (release && handle) release(owner, handle, this);
}

}  // namespace engine
