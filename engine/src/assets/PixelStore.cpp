#include "engine/assets/PixelStore.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

PixelStore*& currentStore() {
    static PixelStore* store = nullptr;
    return store;
}

// Swaps the first and third byte of each of n four-byte pixels (RGBA <-> BGRA), from src to dst,
// which may be the same memory or lie before src: a block is read whole before it is written.
void swapRedBlue(std::uint8_t* dst, const std::uint8_t* src, int n) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    constexpr std::uint32_t kKeep = 0x00ff00ffu;  // bytes 1 and 3
    constexpr int kLow = 8, kHigh = 24;
#else
    constexpr std::uint32_t kKeep = 0xff00ff00u;
    constexpr int kLow = 0, kHigh = 16;
#endif
    constexpr int kBlock = 16;
    std::uint32_t v[kBlock] = {};
    for (int x = 0; x < n; x += kBlock) {
        const int count = std::min(kBlock, n - x);
        std::memcpy(v, src + std::size_t(x) * 4, std::size_t(count) * 4);
        for (int i = 0; i < kBlock; ++i)
            v[i] = (v[i] & kKeep) | (((v[i] >> kLow) & 0xffu) << kHigh) |
                   (((v[i] >> kHigh) & 0xffu) << kLow);
        std::memcpy(dst + std::size_t(x) * 4, v, std::size_t(count) * 4);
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
