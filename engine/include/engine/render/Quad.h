#pragma once
// One textured quad as the draw walk hands it to a render backend.

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

class Texture;

// How a quad's colour is combined with what is already drawn.
enum class BlendMode { Alpha, Premultiplied, Additive };

// Corners are in the order bottom-left, bottom-right, top-left, top-right, in design points
// (origin bottom left). uv gives the texture coordinates (0..1, origin top left of the picture)
// of the same corners, so a frame stored rotated in its atlas permutes them. All four vertices
// share one colour, which keeps backends on their fast path.
struct Quad {
    const Texture* texture = nullptr;  // null draws a solid-colour quad
    Vec2 pos[4];
    Vec2 uv[4];
    Color4B color;
    BlendMode blend = BlendMode::Alpha;
    // Every texel inside the quad's texture rectangle has alpha 255 (a sprite knows this of its
    // frame), so an axis-aligned copy may skip blending even when the texture as a whole is not
    // opaque.
    bool opaqueSource = false;
};

}  // namespace engine
