#pragma once
// One picture inside a texture: a rectangle of the sheet, perhaps stored turned and trimmed.
//
// The rectangle is in sheet pixels with y down from the top left of the texture; its size is the
// unrotated size of the picture. A rotated picture is stored turned 90 degrees clockwise, so it
// covers h x w pixels of the sheet at the rectangle's origin. A trimmed picture lost its
// transparent border: originalSize is the untrimmed size, and offset (y up) is the trimmed
// rectangle's centre minus the untrimmed one's, so a sprite draws the picture where it was.

#include <cstdint>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    // A frame of tex covering rectInPixels (y down, top left, unrotated w and h).
    // Returns an autoreleased frame; null and one log line naming it when tex is null, the size
    // is negative or not finite, or the covered sheet area leaves the texture.
    static SpriteFrame* create(Texture* tex, const Rect& rectInPixels, bool rotated,
                               const Vec2& offset, const Size& originalSize,
                               const std::string& name);
    // A frame of tex covering rect exactly: not rotated, not trimmed; named after the texture.
    // Returns null as create does.
    static SpriteFrame* createWithTexture(Texture* tex, const Rect& rectInPixels);

    // The texture that holds the picture (never null).
    Texture* getTexture() const { return texture_.get(); }
    // The picture's rectangle in sheet pixels: y down, origin top left, unrotated size.
    const Rect& getRect() const { return rect_; }
    // True when the picture is stored turned 90 degrees clockwise.
    bool isRotated() const { return rotated_; }
    // Trimmed centre minus untrimmed centre, in pixels, y up.
    const Vec2& getOffset() const { return offset_; }
    // The untrimmed size of the picture.
    const Size& getOriginalSize() const { return originalSize_; }
    // The name the frame was made under.
    const std::string& getName() const { return name_; }
    // True when every pixel of the sheet area the frame covers has alpha 255, so it can be
    // drawn without blending. Known when the frame is made (again after its texture reloads).
    bool isOpaque() const;

    // The texture coordinates (0..1, origin top left of the texture) of the displayed picture's
    // corners bottom-left, bottom-right, top-left, top-right; a rotated frame's are permuted so
    // that it draws upright.
    void quadUV(Vec2 uv[4]) const;

  private:
    SpriteFrame() = default;
    bool coveredAreaOpaque() const;

    // What drawing reads comes first, together on one or two cache lines.
    RefPtr<Texture> texture_;
    Rect rect_;
    Vec2 offset_;
    Size originalSize_;
    bool rotated_ = false;
    mutable bool opaque_ = false;
    mutable std::uint64_t opaqueVersion_ = 0;  // the texture version opaque_ was judged on
    std::string name_;
};

}  // namespace engine
