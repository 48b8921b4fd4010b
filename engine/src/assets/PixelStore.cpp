#include "engine/assets/PixelStore.h"

#include <cstring>

namespace engine {

namespace {

PixelStore*& currentStore() {
    static PixelStore* store = nullptr;
    return store;
}

// Swaps the first and third byte of each of n four-byte pixels (RGBA <-> BGRA), from src to dst
// (which may be the same memory).
void swapRedBlue(std::uint8_t* dst, const std::uint8_t* src, int n) {
    for (int x = 0; x < n; ++x, src += 4, dst += 4) {
        std::uint32_t v;
        std::memcpy(&v, src, 4);
        // Little- or big-endian alike: keep bytes 1 and 3, exchange bytes 0 and 2.
        const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(&v);
        const std::uint8_t out[4] = {b[2], b[1], b[0], b[3]};
        std::memcpy(dst, out, 4);
    }
}

}  // namespace

PixelStore* PixelStore::current() {
    return currentStore();
}

void PixelStore::setCurrent(PixelStore* store) {
    currentStore() = store;
}

void PixelStore::writeRgba(const Span& span, const std::uint8_t* rgba, int srcPitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from = rgba + std::size_t(y) * std::size_t(srcPitch);
        std::uint8_t* to = span.pixels + std::size_t(y) * std::size_t(span.pitch);
        if (span.order == Order::Rgba)
            std::memmove(to, from, std::size_t(w) * 4);  // may run in place, from a little ahead
        else
            swapRedBlue(to, from, w);
    }
}

bool PixelStore::allOpaque(const Span& span, int w, int h) {
    // Alpha is the fourth byte in both orders.
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* p = span.pixels + std::size_t(y) * std::size_t(span.pitch) + 3;
        for (int x = 0; x < w; ++x, p += 4)
            if (*p != 255) return false;
    }
    return true;
}

}  // namespace engine
