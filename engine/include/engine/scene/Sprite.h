#pragma once
// A picture on the screen: a whole picture file, a rectangle of one, or a sprite frame from an
// atlas. Anchored at its centre; its content size is the frame's untrimmed size, so trimmed
// frames line up with their untrimmed originals and rotated frames draw upright.
//
// A sprite never fails to exist: a missing picture or frame gives an empty sprite (size 0, draws
// nothing) and one log line naming what was asked for, which describeFrame() still reports.

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Quad.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture;

class Sprite : public Node {
  public:
    // An empty sprite (no picture, size 0).
    static Sprite* create();
    // A sprite showing the whole picture file (through the texture cache).
    // A missing or broken picture gives an empty sprite, never null.
    static Sprite* create(const std::string& file);
    // A sprite showing a rectangle of a picture file (pixels, y down from the top left).
    static Sprite* create(const std::string& file, const Rect& rect);
    // A sprite showing the frame of that name from the shared sprite-frame cache.
    // A frame that is not cached gives an empty sprite and one log line naming it.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // A sprite showing the frame; null gives an empty sprite (logged).
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A sprite showing the whole texture; null gives an empty sprite (logged).
    static Sprite* createWithTexture(Texture* texture);

    bool init() override;

    // Shows the frame (frame animations call this); the content size becomes its untrimmed size.
    // Null is logged and leaves the sprite as it was.
    void setDisplayFrame(SpriteFrame* frame) override;
    // True when the sprite shows this frame, or one with the same texture, rectangle and rotation.
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The frame shown, or null for an empty sprite.
    SpriteFrame* displayFrame() const { return frame_.get(); }
    // The texture drawn from, or null for an empty sprite.
    Texture* getTexture() const;

    // Mirrors the picture left to right (the node's geometry does not change).
    void setFlipX(bool flip) { setDrawFlags(kFlipX, flip); }
    // True when the picture is mirrored left to right.
    bool isFlipX() const { return (drawFlags() & kFlipX) != 0; }
    // Mirrors the picture top to bottom.
    void setFlipY(bool flip) { setDrawFlags(kFlipY, flip); }
    // True when the picture is mirrored top to bottom.
    bool isFlipY() const { return (drawFlags() & kFlipY) != 0; }

    // The quad this sprite draws with the given node-to-world transform and displayed opacity.
    // False when there is nothing to draw (empty sprite or fully transparent).
    bool buildQuad(const AffineTransform& toWorld, std::uint8_t opacity, Quad& out) const;
    void draw(RenderContext& ctx) override;
    // The frame's name, the picture file's name, or the name asked for when it was missing.
    std::string describeFrame() const override { return frameName_; }

  private:
    // The flips are drawFlags() bits, and drawing reads the frame as drawData(), which is always
    // frame_: both lie among the walk's fields, so drawing a sprite reads no line of its own.
    static constexpr std::uint8_t kFlipX = 1, kFlipY = 2;
    // The frame drawn: frame_, read where the walk has it loaded.
    const SpriteFrame* drawnFrame() const { return static_cast<const SpriteFrame*>(drawData()); }

    RefPtr<SpriteFrame> frame_;
    std::string frameName_;
};

}  // namespace engine
