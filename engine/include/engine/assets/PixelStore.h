#pragma once
// Memory a render backend lends for its own copy of a texture, so that a picture read from a file
// is decoded once, straight into the memory the backend draws from (SDL's software renderer keeps
// each texture as a surface in memory). A backend without such memory (GL keeps its copy on the
// GPU) lends nothing, and the picture is decoded into the texture's own pixels instead.
//
// The loaders (TextureCache) ask the current store, which the director sets from its render
// backend, as soon as they know a picture's size; a store that lent memory fills the texture's
// backend slot, so the backend finds its copy made when it first draws the texture.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Texture;

class PixelStore {
  public:
    // The byte order of four-byte pixels.
    enum class Order { Rgba, Bgra };
    // Memory for h rows of w pixels, `pitch` bytes apart, in `order`; `bytes` of it can be written
    // from `pixels` (0: the h rows).
    struct Span {
        std::uint8_t* pixels = nullptr;
        int pitch = 0;
        Order order = Order::Rgba;
        std::size_t bytes = 0;
    };
    // Where a decoder writes a picture of w x h pixels once it knows the size: true with span
    // filled, or false to have the pixels in the decoder's own vector. A decoder that needs more
    // than the picture's rows (a file inflated whole, its header first) asks with span.bytes.
    using Destination = std::function<bool(int w, int h, Span& span)>;

    virtual ~PixelStore() = default;
    // Makes this store's copy of texture (texture.width() x texture.height()) and lends its memory
    // until settle(), at least span.bytes of it as asked; false when it does not take the texture.
    virtual bool lend(const Texture& texture, Span& span) = 0;
    // Ends a lend. With ok the written pixels are the store's copy of the texture (whose opacity
    // and premultiplication are set by now); without, the copy is dropped and the slot emptied.
    virtual void settle(const Texture& texture, bool ok) = 0;

    // The store loaders decode into (the current render backend's), or null.
    static PixelStore* current();
    // Sets the current store; null stops the lending.
    static void setCurrent(PixelStore* store);

    // Copies w x h RGBA8888 pixels (rows srcPitch bytes apart) into span, in its order; the source
    // may lie in span's own memory at or after where each row goes.
    static void writeRgba(const Span& span, const std::uint8_t* rgba, int srcPitch, int w, int h);
    // True when every one of the w x h pixels of span has alpha 255.
    static bool allOpaque(const Span& span, int w, int h);
};

}  // namespace engine
