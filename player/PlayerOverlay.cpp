/*
 * Turns the state kept by the setters into quads, afresh at each call of draw. A line of text goes
 * from drawText to text, which looks it up in texts_, and only on a miss to render, which
 * rasterises it with SDL_ttf. Once SDL_ttf or the fonts fail, fontFailed_ ends further tries and
 * only the shapes are drawn. Positions are design points with y growing upward.
 */
#include "PlayerOverlay.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "PlayerHitBoxes.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Scene.h"

namespace {

// Tried in this order: the regular face serves only where the bold one does not open.
const char* const kFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

constexpr float kDesignW = 1024;
constexpr float kDesignH = 768;

// The close confirmation's buttons, in design points, inside its box (x 212..812, y 274..494).
const engine::Rect kLeaveButton(262, 300, 230, 64);
// Ends at x 762, 50 points short of the box's right edge, just as Leave starts 50 points in; the
// 40 points between the two belong to neither.
const engine::Rect kStayButton(532, 300, 230, 64);

}  // namespace

PlayerOverlay::PlayerOverlay() = default;

// SDL_ttf stays started: the engine's labels share it and keep fonts open for the process.
PlayerOverlay::~PlayerOverlay() = default;

// The clamp keeps the bar inside its track: a progress of 1.2 shows a full bar of 600 points, not
// one of 720.
void PlayerOverlay::setVideo(int number, double progress) {
    video_ = number;
    progress_ = std::clamp(progress, 0.0, 1.0);
}

// The pointer belongs to texts_, which drops no entry while the overlay lives, so it stays valid
// after the call. A null result is not stored: unless fontFailed_ is set, the line is tried again
// at the next draw.
const engine::Texture* PlayerOverlay::text(const std::string& line, int size) {
    auto key = std::make_pair(line, size);
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second.get();
    engine::RefPtr<engine::Texture> t = render(line, size);
    if (!t) return nullptr;
    texts_[key] = t;
    return t.get();
}

engine::RefPtr<engine::Texture> PlayerOverlay::render(const std::string& line, int size) {
    if (fontFailed_) return nullptr;
    if (!ttfStarted_ && !TTF_WasInit()) {
        if (TTF_Init() != 0) {
            engine::log("player: SDL_ttf does not start (%s); overlays have no text",
                        TTF_GetError());
            // Final for this overlay: later calls return at the top, so the message is logged once
            // and not at every frame.
            fontFailed_ = true;
            return nullptr;
        }
    }
    ttfStarted_ = true;
    TTF_Font* font = nullptr;
    for (const char* path : kFonts)
        if ((font = TTF_OpenFont(path, size))) break;
    if (!font) {
        engine::log("player: no DejaVu font found; overlays have no text");
        fontFailed_ = true;
        return nullptr;
    }
    // White because the cache key holds no colour: the tint comes from the quad's colour, so one
    // texture serves a line in different colours.
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), white);
    TTF_CloseFont(font);
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because SDL may pad a surface's rows: pitch is the step between them in
    // bytes, while the vector's rows follow each other at exactly w * 4.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(
            pixels.data() + static_cast<std::size_t>(row) * rgba->w * 4,
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    engine::RefPtr<engine::Texture> t = engine::Texture::createWithRgba(
        rgba->w, rgba->h, std::move(pixels), false, "player:" + line);
    SDL_FreeSurface(rgba);
    return t;
}

void PlayerOverlay::drawRect(engine::RenderBackend& b, float x, float y, float w, float h,
                             engine::Color4B c) {
    engine::Quad q;
    q.pos[0] = {x, y};
    q.pos[1] = {x + w, y};
    q.pos[2] = {x, y + h};
    q.pos[3] = {x + w, y + h};
    q.color = c;
    b.drawQuad(q);
    ++lastQuads_;
}

void PlayerOverlay::drawOutline(engine::RenderBackend& b, float x, float y, float w, float h,
                                float width, engine::Color4B c) {
    drawRect(b, x, y, w, width, c);
    drawRect(b, x, y + h - width, w, width, c);
    // The sides leave out the corners that the two bars above already cover: with h 100 and width
    // 5 they are 90 points high from y + 5, so no corner is painted twice.
    drawRect(b, x, y + width, width, h - 2 * width, c);
    drawRect(b, x + w - width, y + width, width, h - 2 * width, c);
}

void PlayerOverlay::drawText(engine::RenderBackend& b, const std::string& line, int size,
                             float centreX, float y, engine::Color4B c) {
    const engine::Texture* t = text(line, size);
    if (t) drawTexture(b, *t, centreX - float(t->width()) / 2, y, c);
}

void PlayerOverlay::drawTexture(engine::RenderBackend& b, const engine::Texture& t, float x,
                                float y, engine::Color4B c) {
    float w = float(t.width()), h = float(t.height());
    engine::Quad q;
    q.texture = &t;
    q.pos[0] = {x, y};
    q.pos[1] = {x + w, y};
    q.pos[2] = {x, y + h};
    q.pos[3] = {x + w, y + h};
    // The pixel rows are stored top first, so the bottom corners take v = 1 and the top ones v =
    // 0; swapped, the text would stand upside down.
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {0, 0};
    q.uv[3] = {1, 0};
    q.color = c;
    b.drawQuad(q);
    ++lastQuads_;
}

void PlayerOverlay::drawHitBoxes(engine::RenderBackend& b) {
    const engine::Node* scene = engine::Director::shared().getRunningScene();
    for (const PlayerHitBoxes::Box& box : PlayerHitBoxes::touchable(scene)) {
        const engine::Rect& r = box.rect;
        drawOutline(
            b, r.origin.x, r.origin.y, r.size.width, r.size.height, 2,
            box.menuItem ? engine::Color4B{255, 230, 0, 255} : engine::Color4B{0, 255, 140, 255});
    }
    // Drawn after the boxes and wider, 5 points against 2, so the focus stays visible where it
    // shares a rectangle with one of them.
    engine::Rect focus;
    if (PlayerHitBoxes::focused(scene, &focus))
        drawOutline(b, focus.origin.x, focus.origin.y, focus.size.width, focus.size.height, 5,
                    {255, 120, 0, 255});
    if (touched_) {
        engine::Vec2 p = engine::View::shared().pixelToDesign(lastTouch_);
        drawRect(b, p.x - 9, p.y - 2, 18, 4, {255, 40, 60, 255});
        drawRect(b, p.x - 2, p.y - 9, 4, 18, {255, 40, 60, 255});
    }
}

// The order of the blocks is the stacking order: the opaque video card hides the hit boxes, and
// the prompt's translucent veil dims whatever lies below it. The count restarts here and takes in
// only quads really drawn: the video card alone gives 6, or 3 without a font.
void PlayerOverlay::draw(engine::RenderBackend& b) {
    lastQuads_ = 0;
    const float cx = kDesignW / 2;
    if (hitBoxes_) drawHitBoxes(b);
    if (video_ >= 0) {
        drawRect(b, 0, 0, kDesignW, kDesignH, {18, 22, 36, 255});
        drawText(b, "Video " + std::to_string(video_), 72, cx, 440, {255, 255, 255, 255});
        drawText(b, video_ == 20 ? "the launch video" : "a story video", 28, cx, 396,
                 {170, 180, 210, 255});
        const float barW = 600, barX = cx - barW / 2, barY = 340;
        drawRect(b, barX, barY, barW, 18, {60, 66, 90, 255});
        drawRect(b, barX, barY, float(barW * progress_), 18, {255, 170, 40, 255});
        drawText(b, "Enter or click to skip", 24, cx, 280, {170, 180, 210, 255});
    }
    if (closePrompt_) {
        drawRect(b, 0, 0, kDesignW, kDesignH, {0, 0, 0, 160});
        drawRect(b, cx - 300, 274, 600, 220, {250, 246, 236, 255});
        drawText(b, "Leave the app?", 44, cx, 420, {40, 40, 60, 255});
        const engine::Rect leave = kLeaveButton, stay = kStayButton;
        for (const auto& button :
             {std::make_pair(leave, "Leave (Enter)"), std::make_pair(stay, "Stay (Esc)")}) {
            const engine::Rect& r = button.first;
            drawRect(b, r.origin.x, r.origin.y, r.size.width, r.size.height, {60, 90, 160, 255});
            drawText(b, button.second, 24, r.origin.x + r.size.width / 2, r.origin.y + 18,
                     {255, 255, 255, 255});
        }
    }
}

// Tests the same rectangles that draw paints, but knows nothing of closePrompt_: a caller has to
// ask only while the prompt is shown.
PlayerOverlay::CloseButton PlayerOverlay::closeButtonAt(const engine::Vec2& design) {
    if (kLeaveButton.containsPoint(design)) return CloseButton::Leave;
    if (kStayButton.containsPoint(design)) return CloseButton::Stay;
    return CloseButton::None;
}
