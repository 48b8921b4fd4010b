/*
 * Turns a picture into one textured quad for the render context. The factories run through
 * makeSprite and hand their frame to setDisplayFrame, which keeps it and takes the name and
 * content size from it. On drawing, buildQuad works out world-space corners, texture coordinates,
 * colour and blend mode, and draw passes the quad on. A missing picture does not count as a failed
 * creation: the sprite just stays empty and buildQuad yields nothing for it.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/RenderContext.h"

namespace engine {
namespace {

// Allocates and initialises a sprite, then lets `fill` give it its picture.
template <typename Fill>
Sprite* makeSprite(Fill&& fill) {
    auto* s = new Sprite;
    const bool ok = s->init();
    // Only a failed init makes ok false; fill has no way to report a missing picture, and it never
    // sees a sprite that was not initialised.
    if (ok) fill(*s);
    return finishCreate(s, ok);
}

}  // namespace

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Sprite* Sprite::create() {
    return makeSprite([](Sprite&) {});
}

Sprite* Sprite::create(const std::string& file) {
    return makeSprite([&](Sprite& s) {
        // The texture cache logs a missing or broken picture by name.
        Texture* texture = TextureCache::shared().addImage(file);
        if (texture)
            s.setDisplayFrame(
                SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
        // Must follow setDisplayFrame, which overwrites frameName_ with the frame's own name.
        // Without a texture the sprite still remembers the file it was asked for.
        s.frameName_ = file;
    });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return makeSprite([&](Sprite& s) {
        Texture* texture = TextureCache::shared().addImage(file);
        if (texture) {
            // The frame logs a rectangle that leaves the picture.
            if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect))
                s.setDisplayFrame(frame);
        }
        s.frameName_ = file;
    });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeSprite([&](Sprite& s) {
        SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name);
        if (frame)
            s.setDisplayFrame(frame);
        else
            log("Sprite: frame '%s' is not in the sprite-frame cache; the sprite stays empty",
                name.c_str());
        s.frameName_ = name;
    });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite& s) {
        if (frame)
            s.setDisplayFrame(frame);
        else
            log("Sprite: null frame; the sprite stays empty");
    });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return makeSprite([&](Sprite& s) {
        if (texture)
            s.setDisplayFrame(
                SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize())));
        else
            log("Sprite: null texture; the sprite stays empty");
    });
}

// A null frame leaves the present picture, name and size as they were. The content size is the
// untrimmed one, so frames trimmed differently from equally large originals do not resize the
// sprite.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite::setDisplayFrame: null frame ignored");
        return;
    }
    frame_ = frame;
    setDrawData(frame);
    frameName_ = frame->getName();
    setContentSize(frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || !frame_) return false;
    if (frame == frame_.get()) return true;
    // Two frame objects cut separately from one texture count as the same picture if rectangle and
    // rotation agree; name, offset and original size are not compared.
    return frame->getTexture() == frame_->getTexture() && frame->getRect() == frame_->getRect() &&
           frame->isRotated() == frame_->isRotated();
}

Texture* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

// Returns false with out untouched when there is no frame, the opacity is zero or the trimmed
// rectangle is empty.
bool Sprite::buildQuad(const AffineTransform& toWorld, std::uint8_t opacity, Quad& out) const {
    const SpriteFrame* frame = drawnFrame();
    if (!frame || opacity == 0) return false;
    const bool flipX = isFlipX(), flipY = isFlipY();
    const Size& original = frame->getOriginalSize();
    const Size& trimmed = frame->getRect().size;
    if (trimmed.width <= 0 || trimmed.height <= 0) return false;
    // The trimmed picture sits at its offset from the untrimmed centre; flipping mirrors that
    // offset too, so the picture mirrors about the sprite's own centre.
    Vec2 offset = frame->getOffset();
    if (flipX) offset.x = -offset.x;
    if (flipY) offset.y = -offset.y;
    // A 100 x 80 original with a 60 x 40 trimmed rectangle and offset (10, -5) gives x 30 to 90
    // and y 15 to 55. With flipX the offset becomes -10 and x runs 10 to 70, the mirror image
    // about x = 50.
    const float x0 = (original.width - trimmed.width) / 2 + offset.x;
    const float y0 = (original.height - trimmed.height) / 2 + offset.y;
    const float x1 = x0 + trimmed.width;
    const float y1 = y0 + trimmed.height;
    out.pos[0] = toWorld.apply(Vec2(x0, y0));
    out.pos[1] = toWorld.apply(Vec2(x1, y0));
    out.pos[2] = toWorld.apply(Vec2(x0, y1));
    out.pos[3] = toWorld.apply(Vec2(x1, y1));
    frame->quadUV(out.uv);
    // The corners keep their places and only the texture coordinates trade: 0 with 1 and 2 with 3
    // are the left-right pairs, 0 with 2 and 1 with 3 the pairs along y. Both flips together give
    // a half turn.
    if (flipX) {
        std::swap(out.uv[0], out.uv[1]);
        std::swap(out.uv[2], out.uv[3]);
    }
    if (flipY) {
        std::swap(out.uv[0], out.uv[2]);
        std::swap(out.uv[1], out.uv[3]);
    }
    const Texture* texture = frame->getTexture();
    out.texture = texture;
    out.opaqueSource = frame->isOpaque();
    const Color3B& c = getColor();
    if (texture->isPremultiplied()) {
        // A premultiplied picture fades only when every channel is scaled with the alpha.
        auto scale = [opacity](std::uint8_t v) {
            // Adding 127 rounds to nearest: 200 at opacity 128 is 25727 / 255 = 100, and at
            // opacity 255 a channel keeps its value.
            return static_cast<std::uint8_t>((v * opacity + 127) / 255);
        };
        out.color = Color4B{scale(c.r), scale(c.g), scale(c.b), opacity};
        out.blend = BlendMode::Premultiplied;
    } else {
        out.color = Color4B{c.r, c.g, c.b, opacity};
        out.blend = BlendMode::Alpha;
    }
    return true;
}

void Sprite::draw(RenderContext& ctx) {
    Quad quad;
    if (buildQuad(ctx.transform(), ctx.opacity(), quad)) ctx.drawWorldQuad(quad);
}

}  // namespace engine
