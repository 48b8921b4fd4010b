#pragma once
// What the player draws over the game: the stand-in card of a host video (its number, a progress
// bar, how to skip), the close-app confirmation with its two buttons, and the tester's hit boxes
// (PlayerHitBoxes, the last touch point, the focused node). Drawn in design points into the
// frame's backend just before the frame ends, so screenshots show it too. Text is rendered with
// SDL_ttf from the system's DejaVu font; without the font the overlay is drawn without text
// (logged).

#include <map>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

namespace engine {
class RenderBackend;
}

class PlayerOverlay {
  public:
    PlayerOverlay();
    ~PlayerOverlay();
    PlayerOverlay(const PlayerOverlay&) = delete;
    PlayerOverlay& operator=(const PlayerOverlay&) = delete;

    // Shows the card of video `number` at progress 0..1; -1 hides it.
    void setVideo(int number, double progress);
    // Shows or hides the close-app confirmation.
    void setClosePrompt(bool shown) { closePrompt_ = shown; }
    // Shows or hides the hit boxes; hidden, they cost nothing (the scene is not walked).
    void setHitBoxes(bool shown) { hitBoxes_ = shown; }
    bool hitBoxesShown() const { return hitBoxes_; }
    // The last touch point, in surface pixels (origin top left).
    void setLastTouch(const engine::Vec2& pixels) {
        lastTouch_ = pixels;
        touched_ = true;
    }
    // True when something is to be drawn.
    bool isVisible() const { return video_ >= 0 || closePrompt_ || hitBoxes_; }
    // The close confirmation's buttons.
    enum class CloseButton { None, Leave, Stay };
    // The button of the close confirmation at a point in design points.
    static CloseButton closeButtonAt(const engine::Vec2& design);
    // Draws the overlay's quads into the backend (nothing when hidden).
    void draw(engine::RenderBackend& backend);
    // Quads drawn by the last draw (tests).
    int lastQuadCount() const { return lastQuads_; }

  private:
    // The texture of a line of text at a pixel size, made once and kept; null without a font.
    const engine::Texture* text(const std::string& line, int size);
    void drawRect(engine::RenderBackend& b, float x, float y, float w, float h, engine::Color4B c);
    // The outline of a rectangle, `width` points wide, inside it.
    void drawOutline(engine::RenderBackend& b, float x, float y, float w, float h, float width,
                     engine::Color4B c);
    // A texture drawn with its bottom left corner at (x, y) in design points.
    void drawTexture(engine::RenderBackend& b, const engine::Texture& t, float x, float y,
                     engine::Color4B c);
    void drawHitBoxes(engine::RenderBackend& b);
    // A texture of one line of text at a pixel size, made anew (null without a font).
    engine::RefPtr<engine::Texture> render(const std::string& line, int size);
    // Draws a text line centred on x with its baseline box starting at y (design points).
    void drawText(engine::RenderBackend& b, const std::string& line, int size, float centreX,
                  float y, engine::Color4B c);

    int video_ = -1;
    double progress_ = 0;
    bool closePrompt_ = false;
    bool hitBoxes_ = false;
    bool touched_ = false;
    engine::Vec2 lastTouch_;
    int lastQuads_ = 0;
    bool fontFailed_ = false;
    bool ttfStarted_ = false;
    std::map<std::pair<std::string, int>, engine::RefPtr<engine::Texture>> texts_;
};
