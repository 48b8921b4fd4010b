#pragma once
// A line (or lines, split at '\n') of text in a font, drawn in the node's colour and opacity.
//
// The text is measured when it is set, without drawing, so layout works headless; the picture of
// the text is made only when the label is first drawn and kept until the text, font or size
// changes. A device font the game names (Helvetica and Arial, plain or bold) is drawn with the
// bundled DejaVu Sans of the same weight without a word; any other font that is not among the
// assets falls back to DejaVu Sans Bold (logged once per name), and text it cannot show (Chinese)
// to WenQuanYi Micro Hei.
// Anchored at its centre; the content size is the text's size in points.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

class Label : public Node {
  public:
    // A label with the text, font name and size in points; null only when initialisation fails.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // Initialises the label (create() calls this); false only when the node cannot initialise.
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize);

    // Changes the text (measured at once, drawn when next shown).
    void setString(const std::string& text);
    // The text shown.
    const std::string& getString() const { return text_; }
    // Changes the font name.
    void setFontName(const std::string& fontName);
    // The font name asked for.
    const std::string& getFontName() const { return fontName_; }
    // Changes the size in points.
    void setFontSize(float fontSize);
    // The size in points.
    float getFontSize() const { return fontSize_; }
    // The font file the text is drawn with ("" when no font could be opened).
    const std::string& getFontFile() const { return fontFile_; }
    // The picture of the text, or null before the first draw (and for empty text).
    Texture* getTexture() const { return texture_.get(); }

    void draw(RenderContext& ctx) override;
    std::string describeText() const override { return text_; }
    bool hasText() const override { return true; }

  private:
    void relayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    std::string fontFile_;
    RefPtr<Texture> texture_;
    bool textureStale_ = true;
};

}  // namespace engine
