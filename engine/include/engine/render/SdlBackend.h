#pragma once
// Draws quads with SDL2's renderer, into a window or onto a software surface that needs no
// display at all (headless runs, screenshots, tests).
//
// Positions come in design points and are mapped to pixels by the director's View
// (View::designToPixelTransform(), read when each frame begins). Each engine Texture gets one SDL
// texture, made on first use and uploaded again when the texture's version changes; it is freed
// when the Texture dies or the backend does. A quad that stays axis-aligned and unflipped on
// screen is drawn as a plain copy, anything else as geometry with one colour on all four
// vertices, which keeps SDL on its fast paths.
//
// Blending: SDL's software renderer has only its fixed blend modes, so premultiplied textures are
// kept straight (divided by alpha) on the SDL side and premultiplied quads are drawn with
// straight alpha after dividing their colour by its alpha; this gives the same picture. A
// premultiplied quad over a straight texture (a particle system asking for ONE,
// ONE_MINUS_SRC_ALPHA) is drawn like a straight one. Additive quads use SDL's additive mode (source
// times its alpha, added).
//
// The window backend draws each frame into a target texture and copies it to the window, so the
// last frame can always be read back for a snapshot.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Texture;

class SdlBackend : public RenderBackend {
  public:
    // A backend drawing into a new window of w x h pixels (initialises SDL video).
    // Returns null (logged) when the window or its renderer cannot be made.
    static std::unique_ptr<SdlBackend> createWindow(const std::string& title, int w, int h);
    // A backend drawing onto a w x h RGBA software surface; needs no display and no SDL_Init.
    // Returns null (logged) when the size is outside 1..8192 or SDL cannot make the renderer.
    static std::unique_ptr<SdlBackend> createOffscreen(int w, int h);

    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Reads the View's mapping and clears the target to the clear colour.
    void beginFrame() override;
    // Draws one quad (design points, mapped by the mapping of the current frame).
    void drawQuad(const Quad& quad) override;
    // Finishes the frame; a window shows it.
    void endFrame() override;
    // Writes the last finished frame as a PNG file.
    // Returns false and logs one line naming the path when the pixels cannot be read or the file
    // cannot be written.
    bool saveSnapshot(const std::string& pngPath) override;

    // Changes the drawing size (and a window's size); the SDL textures are made again on use.
    // Returns false (logged) when the size is outside 1..8192 or SDL refuses.
    bool resize(int w, int h);
    // Drawing size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour each frame starts from (default opaque black).
    void setClearColor(const Color4B& c) { clear_ = c; }
    // The pixels of the last finished frame, RGBA8888 rows from the top.
    // Returns false (logged) when SDL cannot read them.
    bool readPixels(std::vector<std::uint8_t>& rgba) const;

    // Quads drawn since the backend was made, by path (tests and benchmarks).
    long copiesDrawn() const { return copies_; }
    long geometryDrawn() const { return geometry_; }
    // Number of engine textures that have an SDL texture here now.
    std::size_t texturesHeld() const { return textures_.size(); }
    // The SDL renderer (benchmarks compare against raw SDL calls through it).
    SDL_Renderer* renderer() const { return renderer_; }

  private:
    struct TextureEntry;

    SdlBackend() = default;
    bool makeTarget();
    TextureEntry* entryFor(const Texture* texture);
    void releaseAllTextures();
    static void releaseTexture(void* owner, void* handle, const Texture* texture);
    // Draws an axis-aligned textured quad as a copy (perhaps turned or flipped); false when its
    // texels do not form a whole rectangle, so geometry must draw it.
    bool copyAligned(TextureEntry& e, const Texture& t, const Vec2 p[4], const Vec2 uv[4],
                     const Color4B& c);
    void drawGeometry(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4], const Color4B& c);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen: what the software renderer draws on
    SDL_Texture* target_ = nullptr;   // window: the frame, copied to the window at the end
    bool videoInitialised_ = false;
    int width_ = 0;
    int height_ = 0;
    Color4B clear_{0, 0, 0, 255};
    AffineTransform toPixels_;
    std::unordered_set<const Texture*> textures_;
    long copies_ = 0;
    long geometry_ = 0;
};

}  // namespace engine
