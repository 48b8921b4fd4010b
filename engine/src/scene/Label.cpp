/*
 * Shows a string as one textured quad. Changing the text, font name or size resolves the font and
 * measures again at once, so the content size is already right when the setter returns. The bitmap
 * is left for the next draw that has text and some opacity, and later draws reuse it until another
 * change marks it stale.
 */
#include "engine/scene/Label.h"

#include "engine/assets/Texture.h"
#include "engine/base/Create.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/RenderContext.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new Label;
    return finishCreate(label, label->initWithString(text, fontName, fontSize));
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    relayout();
}

void Label::setFontSize(float fontSize) {
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    relayout();
}

void Label::relayout() {
    // The lookup takes the text as well as the font name, so a new string alone can call for
    // resolving again.
    fontFile_ = FontRasterizer::resolveFont(fontName_, text_);
    Size size;
    FontRasterizer::measure(text_, fontFile_, fontSize_, size);
    setContentSize(size);
    texture_.reset();
    textureStale_ = true;
}

void Label::draw(RenderContext& ctx) {
    if (text_.empty() || ctx.opacity() == 0) return;
    if (textureStale_) {
        texture_ = FontRasterizer::rasterize(text_, fontFile_, fontSize_);
        textureStale_ = false;  // a failure is logged once, not every frame
    }
    if (!texture_) return;
    const Size& size = getContentSize();
    Quad quad;
    quad.texture = texture_.get();
    quad.pos[0] = Vec2(0, 0);
    quad.pos[1] = Vec2(size.width, 0);
    quad.pos[2] = Vec2(0, size.height);
    quad.pos[3] = Vec2(size.width, size.height);
    // V runs against y: the corners at y = 0 sample v = 1, those at y = height sample v = 0.
    quad.uv[0] = Vec2(0, 1);
    quad.uv[1] = Vec2(1, 1);
    quad.uv[2] = Vec2(0, 0);
    quad.uv[3] = Vec2(1, 0);
    const Color3B& c = getColor();
    // Colour and opacity are applied per draw, so changing them needs no new bitmap.
    quad.color = Color4B{c.r, c.g, c.b, ctx.opacity()};
    quad.blend = BlendMode::Alpha;
    ctx.drawLocalQuad(quad);
}

}  // namespace engine
