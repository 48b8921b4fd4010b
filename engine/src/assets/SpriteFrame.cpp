#include "engine/assets/SpriteFrame.h"

#include <cmath>
#include <new>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

SpriteFrame* SpriteFrame::create(Texture* tex, const Rect& r, bool rotated, const Vec2& offset,
                                 const Size& originalSize, const std::string& name) {
    if (!tex) {
        log("SpriteFrame '%s': no texture", name.c_str());
        return nullptr;
    }
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    if (!finite(x) || !finite(y) || !finite(w) || !finite(h) || !finite(offset.x) ||
        !finite(offset.y) || !finite(originalSize.width) || !finite(originalSize.height) || w < 0 ||
        h < 0 || originalSize.width < 0 || originalSize.height < 0) {
        log("SpriteFrame '%s': bad geometry {{%g,%g},{%g,%g}}", name.c_str(), x, y, w, h);
        return nullptr;
    }
    // The sheet area the picture covers: h x w when stored turned.
    const float coverW = rotated ? h : w, coverH = rotated ? w : h;
    // Tools write fractional rectangles; allow rounding slack of a hundredth of a pixel.
    const float slack = 0.01f;
    if (x < -slack || y < -slack || x + coverW > float(tex->width()) + slack ||
        y + coverH > float(tex->height()) + slack) {
        log("SpriteFrame '%s': rect {{%g,%g},{%g,%g}}%s leaves texture '%s' (%d x %d)",
            name.c_str(), x, y, w, h, rotated ? " (rotated)" : "", tex->getName().c_str(),
            tex->width(), tex->height());
        return nullptr;
    }
    SpriteFrame* f = new (std::nothrow) SpriteFrame();
    if (!f) return nullptr;
    f->texture_ = tex;
    f->rect_ = r;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->name_ = name;
    f->isOpaque();
    f->autorelease();
    return f;
}

bool SpriteFrame::isOpaque() const {
    if (opaqueVersion_ != texture_->version()) {
        opaque_ = coveredAreaOpaque();
        opaqueVersion_ = texture_->version();
    }
    return opaque_;
}

bool SpriteFrame::coveredAreaOpaque() const {
    // The sheet area, rounded outward so every texel a copy can read is judged.
    const float w = rotated_ ? rect_.size.height : rect_.size.width;
    const float h = rotated_ ? rect_.size.width : rect_.size.height;
    const int x0 = int(std::floor(rect_.origin.x)), y0 = int(std::floor(rect_.origin.y));
    const int x1 = int(std::ceil(rect_.origin.x + w)), y1 = int(std::ceil(rect_.origin.y + h));
    return texture_->isRectOpaque(x0, y0, x1 - x0, y1 - y0);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* tex, const Rect& r) {
    return create(tex, r, false, Vec2(), r.size, tex ? tex->getName() : std::string());
}

void SpriteFrame::quadUV(Vec2 uv[4]) const {
    const float tw = float(texture_->width()), th = float(texture_->height());
    const float x = rect_.origin.x, y = rect_.origin.y;
    const float w = rect_.size.width, h = rect_.size.height;
    if (!rotated_) {
        uv[0] = Vec2(x / tw, (y + h) / th);        // bottom-left
        uv[1] = Vec2((x + w) / tw, (y + h) / th);  // bottom-right
        uv[2] = Vec2(x / tw, y / th);              // top-left
        uv[3] = Vec2((x + w) / tw, y / th);        // top-right
        return;
    }
    // Turned clockwise: the picture's top edge lies along the right side of the stored area,
    // its left edge along the top, so its top-left corner is the stored top-right corner.
    uv[0] = Vec2(x / tw, y / th);              // bottom-left  -> stored top-left
    uv[1] = Vec2(x / tw, (y + w) / th);        // bottom-right -> stored bottom-left
    uv[2] = Vec2((x + h) / tw, y / th);        // top-left     -> stored top-right
    uv[3] = Vec2((x + h) / tw, (y + w) / th);  // top-right    -> stored bottom-right
}

}  // namespace engine
