#pragma once
// Draws quads with SDL2's renderer, into a window or onto a software surface that needs no
// display at all (headless runs, screenshots, tests).
//
// Positions come in design points and are mapped to pixels by the director's View
// (View::designToPixelTransform(), read when each frame begins). Each engine Texture gets one SDL
// texture, made on first use and uploaded again when the texture's version changes; it is freed
// when the Texture dies or the backend does. Once uploaded, a texture read from a file lets its
// own pixels go (it reads them again if they are wanted), so each picture is held once; with the
// software renderer a picture loaded while this backend is the director's is decoded straight
// into its SDL texture's surface (PixelStore), so it never has a second copy at all. A quad
// that stays axis-aligned on screen is drawn as a copy, anything else as geometry with one colour
// on all four vertices, which keeps SDL on its fast paths.
//
// The software path is kept on SDL's fast blitters: the target and every texture are ARGB8888
// (SDL has no fast scaled or blended blitters for RGBA byte order); a copy whose source texels
// are all opaque (the texture's, or the sprite frame's rectangle) is drawn unblended, and a large
// one that is mostly opaque draws its opaque interior unblended and blends only the bands around
// it (OpaqueInterior); a copy drawn at the same scaled size (or flipped) in several recent frames
// is scaled (and mirrored) once into a pre-scaled copy that later frames copy unscaled and
// unflipped, and a quad at an angle is drawn once onto clear pixels the same way (kept within
// kPrescaleBudgetBytes together, least recently used dropped first, and never made for sizes or
// angles that change from frame to frame, such as a pop-in), and one not held yet is drawn onto a
// scratch picture first and copied from there (SDL blends a copy several times faster than it draws
// blended geometry; the scratch is at most the target's size), as is a copy scaled to a new size
// every frame; a translucent solid rectangle (a fade's veil) is blended as copies of a strip of
// its colour; the unscaled copies of a run of quads are held and each drawn only where no later
// unblended copy covers it (a stack of cards draws its hidden parts not at all); and the clear is
// skipped when the first quad of a frame is an opaque copy over the whole target.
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
//
// Its sources are in engine/src/render/sdl/, one strategy per file: the pre-drawn copies
// (PrescaleCache), the scratch picture of turned quads (ScratchPicture), the veil strip
// (VeilStrip), the unscaled copies held for covering (CopyQueue), and the state last set on an SDL
// texture (TextureState).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/PixelStore.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/OpaqueInterior.h"
#include "engine/render/RenderBackend.h"

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Texture;

// The backend's strategies, private to its sources (engine/src/render/sdl/).
namespace sdl {
class CopyQueue;
class PrescaleCache;
class ScratchPicture;
class VeilStrip;
struct Prescaled;
struct PrescaleKey;
struct TextureState;
}  // namespace sdl

class SdlBackend : public RenderBackend, public PixelStore {
  public:
    // The most bytes the pre-scaled copies may hold together.
    static constexpr std::size_t kPrescaleBudgetBytes = std::size_t{16} << 20;
    // Frames a copy must be drawn in at one scaled size (or a quad at one angle and whole-pixel
    // shape), none more than kPrescaleGapFrames apart, before it is pre-drawn.
    static constexpr int kPrescaleAfterFrames = 3;
    static constexpr int kPrescaleGapFrames = 8;
    // Frames a pre-scaled copy stays unused before it is dropped.
    static constexpr int kPrescaleIdleFrames = 60;

    // A backend drawing into a new window of w x h pixels (initialises SDL video).
    // Returns null (logged) when the window or its renderer cannot be made.
    static std::unique_ptr<SdlBackend> createWindow(const std::string& title, int w, int h);
    // A backend drawing onto a w x h ARGB8888 software surface; needs no display and no SDL_Init.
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
    // This backend, when SDL's software renderer draws (its textures are surfaces in memory, so
    // pictures are decoded straight into them); null otherwise.
    PixelStore* pixelStore() override;
    // Makes the SDL texture of texture and lends its surface (ARGB8888: BGRA bytes); false when
    // it is not the software renderer's or SDL refuses.
    bool lend(const Texture& texture, Span& span) override;
    // Keeps the lent texture as this backend's copy (ok) or frees it.
    void settle(const Texture& texture, bool ok) override;

    // Changes the drawing size (and a window's size); the SDL textures are made again on use.
    // Returns false (logged) when the size is outside 1..8192 or SDL refuses.
    bool resize(int w, int h);
    // Drawing size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour each frame starts from (default opaque black).
    void setClearColor(const Color4B& c) { clear_ = c; }
    // The pixels of the last finished frame, RGBA8888 rows from the top (converted from the
    // target's ARGB8888).
    // Returns false (logged) when SDL cannot read them.
    bool readPixels(std::vector<std::uint8_t>& rgba) const;

    // Quads drawn since the backend was made, by path (tests and benchmarks).
    long copiesDrawn() const { return copies_; }
    long geometryDrawn() const { return geometry_; }
    // Copies drawn as an unblended opaque interior and blended bands, since the backend was made.
    long splitCopiesDrawn() const { return splitCopies_; }
    // Pixels of unscaled copies left out under later unblended copies, since the backend was made.
    long pixelsSkipped() const;
    // Number of engine textures that have an SDL texture here now.
    std::size_t texturesHeld() const { return textures_.size(); }
    // Pre-scaled copies held now, and their bytes.
    std::size_t prescaledHeld() const;
    std::size_t prescaledBytes() const;
    // Frames whose clear was skipped under an opaque full-target copy.
    long clearsSkipped() const { return clearsSkipped_; }
    // The SDL renderer (benchmarks compare against raw SDL calls through it).
    SDL_Renderer* renderer() const { return renderer_; }
    // The software surface an offscreen backend draws on (ARGB8888), null for a window: a host
    // shows it as it is, so its window shows the very pixels a headless run draws.
    SDL_Surface* surface() const { return surface_; }

  private:
    struct TextureEntry;

    SdlBackend();
    bool makeTarget();
    TextureEntry* entryFor(const Texture* texture);
    void releaseAllTextures();
    static void releaseTexture(void* owner, void* handle, const Texture* texture);
    static bool readTexture(void* owner, void* handle, Span& span);
    // Locks e's SDL texture and writes t's pixels into it (straightened when premultiplied).
    bool fill(TextureEntry& e, const Texture& t);
    // Draws an axis-aligned textured quad as a copy (perhaps turned or flipped); false when its
    // texels do not form a whole rectangle, so geometry must draw it.
    bool copyAligned(TextureEntry& e, const Texture& t, const Vec2 p[4], const Vec2 uv[4],
                     const Color4B& c, int mode);
    static bool opaqueWhite(const Color4B& c);
    // The opaque interior of an unscaled copy's source rectangle, found once per rectangle; empty
    // when not worth copying apart.
    const OpaqueInterior::Box& interiorOf(TextureEntry& e, const SDL_Rect& src);
    // The opaque interior of a pre-drawn copy, found on first use; empty when not worth it.
    const OpaqueInterior::Box& interiorOf(sdl::Prescaled& p);
    // Copies src to (dx, dy) unscaled: its opaque interior (inner, from src's top-left)
    // unblended, the bands around it blended.
    void copySplit(SDL_Texture* tex, sdl::TextureState& state, const SDL_Rect& src,
                   const OpaqueInterior::Box& inner, int dx, int dy);
    // Scales src of e's texture unblended onto the scratch picture and copies that to dst with
    // mode and c; false (nothing drawn) when SDL refuses.
    bool scaleThroughScratch(TextureEntry& e, const SDL_Rect& src, const SDL_Rect& dst, int mode,
                             const Color4B& c);
    // Copies src of tex unscaled to (dx, dy) with mode and c: held for covering on the software
    // renderer (tex must then stay unchanged until flushCopies), drawn at once otherwise.
    void copyExact(SDL_Texture* tex, sdl::TextureState& state, const SDL_Rect& src, int dx, int dy,
                   int mode, const Color4B& c);
    // Draws the copies held; called before anything else is drawn on the frame, or a texture a
    // held copy reads is changed or freed.
    void flushCopies();
    // Mirrors the w x h pixels of the current render target (SDL_RendererFlip bits), as SDL
    // mirrors a flipped copy; false when SDL cannot read or write them.
    bool mirrorTarget(int w, int h, int flip);
    void drawGeometry(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4], const Color4B& c);
    // uv of a picture as uv of e's SDL texture, whose rows may run past the picture's.
    static void textureUv(const TextureEntry& e, const Vec2 uv[4], Vec2 out[4]);
    // The same for e's SDL texture, whose rows may run past the picture's.
    void drawGeometry(const TextureEntry& e, const Vec2 p[4], const Vec2 uv[4], const Color4B& c);
    // The pre-drawn copy for key, of dw x dh pixels, made by draw (into a clear target of that
    // size) once the key has been drawn in enough recent frames; null when the quad is to be
    // drawn as it is.
    // draw is any callable returning bool: a template, so the per-quad call allocates nothing.
    template <class Draw>
    sdl::Prescaled* prescaledFor(TextureEntry& e, const sdl::PrescaleKey& key, int dw, int dh,
                                 Draw&& draw);
    // Draws a textured quad at an angle as an unscaled copy: of its pre-drawn copy when held, else
    // of a scratch picture it is drawn on. False (geometry must draw it) when it is tinted, off or
    // larger than the target, or SDL refuses.
    bool copyTurned(TextureEntry& e, const Vec2 p[4], const Vec2 uv[4], const Color4B& c, int mode);
    // copyTurned's quad not held yet, corners (ix, iy) from dst's top-left, written by the texture
    // mapper onto the written scratch picture and copied to dst with mode and c. False (nothing
    // drawn) where the mapper leaves the quad to SDL or SDL refuses.
    bool mapTurned(TextureEntry& e, const int ix[4], const int iy[4], const Vec2 uv[4],
                   const SDL_Rect& dst, int mode, const Color4B& c);
    // Clears the target now if the frame's clear is still pending.
    void flushClear();
    // Frees the veil strip and the scratch picture (made again on use).
    void dropWorkTextures();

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
    long splitCopies_ = 0;
    bool clearPending_ = false;
    long clearsSkipped_ = 0;
    long frame_ = 0;
    bool software_ = false;  // SDL's software renderer draws
    bool prescaling_ = false;
    std::unique_ptr<sdl::VeilStrip> veil_;          // translucent solid rectangles are copies of it
    std::unique_ptr<sdl::ScratchPicture> scratch_;  // turned quads not held yet go through it
    std::unique_ptr<sdl::ScratchPicture> written_;  // or through this one, by the texture mapper
    std::unique_ptr<sdl::CopyQueue> queued_;        // unscaled copies not drawn yet
    std::unique_ptr<sdl::PrescaleCache> prescaled_;
};

}  // namespace engine
