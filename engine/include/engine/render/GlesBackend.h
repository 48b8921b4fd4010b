#pragma once
// Draws quads with OpenGL ES 2.0 into the surface of the context that is current on the calling
// thread: the one an Android host's GL surface view makes current on its renderer thread, an
// SDL window's, or a pbuffer of GlesOffscreenContext. Only ES 2.0 core calls, no extension
// (WebGL 1 offers the same); EGL is asked for the current context and nothing else. GL and EGL
// headers stay inside the source file.
//
// What it draws matches the software backend (SdlBackend):
// - Positions come in design points and are mapped to pixels by View::designToPixelTransform(),
//   read when each frame begins. A quad that stays axis-aligned on screen is snapped as SDL's
//   software copies are (its left and top edges and its size truncated to whole pixels); the
//   corners of any other quad are truncated to whole pixels as SDL's software geometry does.
// - Textures are sampled nearest, clamped to the edge, with no mipmaps (ES 2.0 allows any size
//   so).
// - Blending: straight textures and solid quads blend with straight alpha, premultiplied
//   textures with premultiplied alpha (the colour is premultiplied to match), which is the
//   picture the software backend gets by dividing them; a premultiplied quad over a straight
//   texture is drawn like a straight one with its colour divided by its alpha; additive quads add
//   the source times its alpha and leave the target's alpha. The target's alpha follows SDL's
//   blend (source alpha plus target alpha times one minus source alpha).
//
// Quads go into one vertex buffer and are drawn with one call per run of quads that share a
// texture and a blend state (solid quads use a white texel). Each engine Texture is uploaded once
// as RGBA8888 into one GL texture and again only when its version changes; the GL texture is
// deleted when the Texture dies or the backend does. Like the software backend, a texture read
// from a file lets its own pixels go once uploaded (it reads them again when wanted).
//
// The context is the host's. Each frame first checks that it is current on the calling thread;
// when it is not (another thread called, or the context was lost and not yet replaced), the frame
// is not drawn and one line is logged until it is current again. GL objects are deleted only
// while the context that made them is current, so a backend outliving its context (the host made
// a new one and started the renderer again) never touches the new one's objects.
//
// endFrame does not swap: presenting is the host's (an Android host's surface view swaps after
// each frame). saveSnapshot reads the surface's back buffer, so it holds the last frame until the
// host swaps; a pbuffer never swaps.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Texture;

class GlesBackend : public RenderBackend {
  public:
    // The most quads one draw call takes (the index buffer covers them with 16-bit indices).
    static constexpr int kMaxQuadsPerDraw = 8192;

    // True when EGL has a context current on the calling thread (for OpenGL ES).
    static bool hasCurrentContext();
    // A backend drawing into the surface of the current context, of w x h pixels. Builds its
    // program, buffers and white texel in that context.
    // Returns null (logged) when no context is current, the size is outside 1..8192, or the
    // program does not build.
    static std::unique_ptr<GlesBackend> createForCurrentContext(int w, int h);

    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    // Checks the context, reads the View's mapping, sets the GL state it draws with (the host's
    // own may differ between frames) and clears to the clear colour.
    void beginFrame() override;
    // Queues one quad; a change of texture or blend state draws what was queued.
    void drawQuad(const Quad& quad) override;
    // Draws what is queued. Does not swap.
    void endFrame() override;
    // Writes the last frame (glReadPixels, rows flipped) as a PNG file.
    // Returns false and logs one line naming the path when the context is not current, the
    // pixels cannot be read or the file cannot be written.
    bool saveSnapshot(const std::string& pngPath) override;

    // The pixels of the surface now, RGBA8888 rows from the top.
    // Returns false (logged) when the context is not current on this thread.
    bool readPixels(std::vector<std::uint8_t>& rgba) const;
    // Changes the drawing size (the host's surface changed); false when outside 1..8192.
    bool resize(int w, int h);
    // Drawing size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour each frame starts from (default opaque black).
    void setClearColor(const Color4B& c) { clear_ = c; }
    // The GL renderer's name (GL_RENDERER), read when the backend was made.
    const std::string& rendererName() const { return rendererName_; }

    // Counters for tests and benchmarks. Draw calls and uploaded bytes of the last finished frame,
    // and since the backend was made; engine textures that have a GL texture here now; frames
    // not drawn because the context was not current.
    int frameDrawCalls() const { return lastFrameDrawCalls_; }
    std::size_t frameUploadedBytes() const { return lastFrameUploaded_; }
    long drawCalls() const { return drawCalls_; }
    std::size_t uploadedBytes() const { return uploaded_; }
    std::size_t texturesHeld() const { return textures_.size(); }
    long framesSkipped() const { return framesSkipped_; }

  private:
    struct TextureEntry;
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };

    GlesBackend() = default;
    bool build();
    // True when the context this backend made its objects in is current on the calling thread.
    bool contextCurrent() const;
    TextureEntry* entryFor(const Texture* texture);
    void upload(TextureEntry& e, const Texture& t);
    static void releaseTexture(void* owner, void* handle, const Texture* texture);
    // For an aligned quad whose texels form a whole rectangle: snaps its corners and texture
    // coordinates as SDL's software copy places and samples it, and returns true; false (nothing
    // changed) for any other.
    static bool snapAsCopy(const Texture& t, Vec2 p[4], Vec2 uv[4]);
    // Snaps an aligned quad's corners (bottom-left, bottom-right, top-left, top-right on screen)
    // to the whole pixels SDL's software copies and fills cover.
    static void snapRect(Vec2 p[4]);
    // Adds a quad (pixel corners) to the batch, drawing the batch first if it cannot take it.
    void queue(unsigned texture, int blend, const Vec2 p[4], const Vec2 uv[4], const Color4B& c);
    void flush();
    void applyBlend(int state);

    void* context_ = nullptr;  // the EGLContext the objects belong to
    int width_ = 0;
    int height_ = 0;
    Color4B clear_{0, 0, 0, 255};
    AffineTransform toPixels_;
    std::string rendererName_;
    int maxTextureSide_ = 0;

    unsigned program_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned white_ = 0;  // a 1 x 1 white texture for solid quads
    int scaleLocation_ = -1;
    int samplerLocation_ = -1;
    int posAttrib_ = -1;
    int uvAttrib_ = -1;
    int colorAttrib_ = -1;

    std::vector<Vertex> vertices_;
    unsigned batchTexture_ = 0;
    int batchBlend_ = -1;
    int appliedBlend_ = -1;
    unsigned boundTexture_ = 0;

    bool drawing_ = false;      // this frame draws (the context is current)
    bool lossLogged_ = false;   // the missing context was logged and is still missing
    bool contextGone_ = false;  // the destructor found another context (or none) current
    bool deathLogged_ = false;  // a texture died without the context (logged once)
    std::unordered_set<const Texture*> textures_;
    int frameDrawCalls_ = 0;
    int lastFrameDrawCalls_ = 0;
    std::size_t frameUploaded_ = 0;
    std::size_t lastFrameUploaded_ = 0;
    long drawCalls_ = 0;
    std::size_t uploaded_ = 0;
    long framesSkipped_ = 0;
};

}  // namespace engine
