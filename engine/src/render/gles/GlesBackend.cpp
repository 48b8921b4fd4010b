#include "engine/render/GlesBackend.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/core/View.h"
#include "engine/render/PngFile.h"

namespace engine {

// What the backend keeps per engine texture.
struct GlesBackend::TextureEntry {
    GLuint id = 0;
    bool failed = false;  // this version could not be uploaded (logged once)
};

namespace {

constexpr float kAlignSlack = 1e-3f;  // pixels: still "axis-aligned"
// Pixel coordinates beyond this are not snapped (they would not fit an int).
constexpr float kMaxSnap = 1e7f;

// The blend states: bit 0 the shader's output is premultiplied, bit 1 additive.
constexpr int kPremultipliedOut = 1;
constexpr int kAdditive = 2;

const char* const kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos * u_scale + vec2(-1.0, 1.0), 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Texture coordinates need high precision where the fragment stage has it: an atlas of 2048
// texels is past what mediump resolves.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

bool near(float a, float b) {
    return std::fabs(a - b) < kAlignSlack;
}

bool nearTexel(float a, float b) {
    return std::fabs(a - b) < 1e-2f;
}

bool snappable(float v) {
    return std::fabs(v) < kMaxSnap;
}

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char info[512] = {};
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    log("GlesBackend: the %s shader does not compile: %s",
        kind == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    glDeleteShader(s);
    return 0;
}

std::uint8_t unpremultiplied(std::uint8_t v, std::uint8_t a) {
    return std::uint8_t(std::min(255, (v * 255 + a / 2) / a));
}

std::uint8_t premultiplied(std::uint8_t v, std::uint8_t a) {
    return std::uint8_t((v * a + 127) / 255);
}

}  // namespace

bool GlesBackend::hasCurrentContext() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

std::unique_ptr<GlesBackend> GlesBackend::createForCurrentContext(int w, int h) {
    if (w <= 0 || h <= 0 || w > Texture::kMaxSide || h > Texture::kMaxSide) {
        log("GlesBackend: size %d x %d is outside 1..%d", w, h, Texture::kMaxSide);
        return nullptr;
    }
    EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT) {
        log("GlesBackend: no EGL context is current on this thread");
        return nullptr;
    }
    std::unique_ptr<GlesBackend> b(new GlesBackend());
    b->context_ = context;
    b->width_ = w;
    b->height_ = h;
    if (!b->build()) return nullptr;
    log("GlesBackend: drawing with OpenGL ES on %s, %d x %d", b->rendererName_.c_str(), w, h);
    return b;
}

bool GlesBackend::build() {
    const GLubyte* renderer = glGetString(GL_RENDERER);
    rendererName_ = renderer ? reinterpret_cast<const char*>(renderer) : "an unnamed renderer";
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    maxTextureSide_ = maxSide;

    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char info[512] = {};
        glGetProgramInfoLog(program_, sizeof info, nullptr, info);
        log("GlesBackend: the program does not link: %s", info);
        return false;
    }
    posAttrib_ = glGetAttribLocation(program_, "a_pos");
    uvAttrib_ = glGetAttribLocation(program_, "a_uv");
    colorAttrib_ = glGetAttribLocation(program_, "a_color");
    scaleLocation_ = glGetUniformLocation(program_, "u_scale");
    samplerLocation_ = glGetUniformLocation(program_, "u_tex");

    // Quad i is vertices 4i..4i+3 (bottom-left, bottom-right, top-left, top-right).
    std::vector<GLushort> indices(std::size_t(kMaxQuadsPerDraw) * 6);
    for (int i = 0; i < kMaxQuadsPerDraw; ++i) {
        const GLushort v = GLushort(i * 4);
        const GLushort quad[6] = {
            v, GLushort(v + 1), GLushort(v + 2), GLushort(v + 2), GLushort(v + 1), GLushort(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(i) * 6);
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    vertices_.reserve(std::size_t(kMaxQuadsPerDraw) * 4);

    const GLubyte white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("GlesBackend: the drawing state cannot be built (GL error 0x%x)", error);
        return false;
    }
    return true;
}

bool GlesBackend::contextCurrent() const {
    // EGL may hand a new context the handle of one destroyed before it: the program's name tells
    // whether the current one is really the context it was made in.
    return context_ && eglGetCurrentContext() == static_cast<EGLContext>(context_) &&
           glIsProgram(program_) == GL_TRUE;
}

GlesBackend::~GlesBackend() {
    const bool current = contextCurrent();
    if (!current && context_)
        log("GlesBackend: its context is not current here (gone or replaced); its GL objects are "
            "left to that context");
    contextGone_ = !current;
    const std::vector<const Texture*> held(textures_.begin(), textures_.end());
    for (const Texture* t : held) t->releaseBackendSlot();
    textures_.clear();
    if (!current) return;
    if (white_) glDeleteTextures(1, &white_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (program_) glDeleteProgram(program_);
}

void GlesBackend::releaseTexture(void* owner, void* handle, const Texture* texture) {
    auto* self = static_cast<GlesBackend*>(owner);
    auto* entry = static_cast<TextureEntry*>(handle);
    if (entry->id) {
        if (!self->contextGone_ && self->contextCurrent()) {
            if (self->batchTexture_ == entry->id) self->flush();
            if (self->boundTexture_ == entry->id) self->boundTexture_ = 0;
            glDeleteTextures(1, &entry->id);
        } else if (!self->contextGone_ && !self->deathLogged_) {
            // Deleting now would hit whatever context is current instead; the name goes with
            // its own context. Said once: a screen left meanwhile lets many go.
            log("GlesBackend: texture '%s' died while its context was not current; its GL "
                "texture is left to that context",
                texture->getName().c_str());
            self->deathLogged_ = true;
        }
    }
    delete entry;
    self->textures_.erase(texture);
}

GlesBackend::TextureEntry* GlesBackend::entryFor(const Texture* t) {
    TextureEntry* entry = nullptr;
    if (t->backendOwner() == this) {
        entry = static_cast<TextureEntry*>(t->backendHandle());
        if (t->backendVersion() == t->version()) {
            if (t->hasPixels()) t->releasePixels();  // read again meanwhile; the copy is here
            return entry;
        }
    } else if (t->backendHandle()) {
        t->releaseBackendSlot();  // another backend's copy: let it go
    }
    if (!entry) {
        entry = new TextureEntry();
        textures_.insert(t);
    }
    upload(*entry, *t);
    t->setBackendSlot(this, entry, t->version(), &GlesBackend::releaseTexture);
    return entry;
}

void GlesBackend::upload(TextureEntry& e, const Texture& t) {
    flush();  // the queued quads may show this texture's old pixels
    e.failed = false;
    if (t.width() > maxTextureSide_ || t.height() > maxTextureSide_) {
        log("GlesBackend: texture '%s' (%d x %d) is larger than GL's %d", t.getName().c_str(),
            t.width(), t.height(), maxTextureSide_);
        e.failed = true;
        return;
    }
    const std::vector<std::uint8_t>& px = t.pixels();
    const std::size_t bytes = std::size_t(t.width()) * std::size_t(t.height()) * 4;
    if (px.size() != bytes) {
        log("GlesBackend: texture '%s' has no pixels to upload", t.getName().c_str());
        e.failed = true;
        return;
    }
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    boundTexture_ = e.id;
    // What ES 2.0 allows for any size: no mipmaps, clamped, and nearest as SDL's copies sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 px.data());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("GlesBackend: cannot upload texture '%s' (%d x %d): GL error 0x%x", t.getName().c_str(),
            t.width(), t.height(), error);
        e.failed = true;
        return;
    }
    uploaded_ += bytes;
    frameUploaded_ += bytes;
    t.releasePixels();  // the GL texture is the copy now
}

void GlesBackend::beginFrame() {
    frameDrawCalls_ = 0;
    frameUploaded_ = 0;
    vertices_.clear();
    drawing_ = contextCurrent();
    if (!drawing_) {
        ++framesSkipped_;
        if (!lossLogged_)
            log("GlesBackend: its context is not current on this thread (lost, or another "
                "thread); frames are not drawn until it is or the renderer starts again");
        lossLogged_ = true;
        return;
    }
    if (lossLogged_) log("GlesBackend: its context is current again; frames are drawn");
    lossLogged_ = false;
    toPixels_ = View::shared().designToPixelTransform();

    // The host may have left any state between frames: set all that drawing depends on.
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glUseProgram(program_);
    glUniform2f(scaleLocation_, 2.f / float(width_), -2.f / float(height_));
    glUniform1i(samplerLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(GLuint(posAttrib_));
    glEnableVertexAttribArray(GLuint(uvAttrib_));
    glEnableVertexAttribArray(GLuint(colorAttrib_));
    glVertexAttribPointer(GLuint(posAttrib_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(GLuint(uvAttrib_), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(GLuint(colorAttrib_), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    boundTexture_ = 0;
    appliedBlend_ = -1;
    batchTexture_ = 0;
    batchBlend_ = -1;
    glClearColor(clear_.r / 255.f, clear_.g / 255.f, clear_.b / 255.f, clear_.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesBackend::applyBlend(int state) {
    if (state == appliedBlend_) return;
    appliedBlend_ = state;
    const GLenum src = state & kPremultipliedOut ? GL_ONE : GL_SRC_ALPHA;
    if (state & kAdditive)
        glBlendFuncSeparate(src, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(src, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlesBackend::flush() {
    if (vertices_.empty()) return;
    if (boundTexture_ != batchTexture_) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
        boundTexture_ = batchTexture_;
    }
    applyBlend(batchBlend_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++frameDrawCalls_;
    ++drawCalls_;
    vertices_.clear();
}

void GlesBackend::drawQuad(const Quad& q) {
    if (!drawing_) return;
    GLuint texture = white_;
    bool premultipliedTexture = false;
    if (q.texture) {
        TextureEntry* e = entryFor(q.texture);
        if (e->failed || !e->id) return;
        texture = e->id;
        premultipliedTexture = q.texture->isPremultiplied();
    }
    // The colour in the form the texture's texels are in (see the header).
    Color4B c = q.color;
    if (c.a == 0) return;  // draws nothing in every mode
    if (q.blend == BlendMode::Premultiplied && !premultipliedTexture && c.a < 255)
        c = Color4B{unpremultiplied(c.r, c.a), unpremultiplied(c.g, c.a), unpremultiplied(c.b, c.a),
                    c.a};
    else if (q.blend != BlendMode::Premultiplied && premultipliedTexture && c.a < 255)
        c = Color4B{premultiplied(c.r, c.a), premultiplied(c.g, c.a), premultiplied(c.b, c.a), c.a};
    const int blend = (premultipliedTexture ? kPremultipliedOut : 0) |
                      (q.blend == BlendMode::Additive ? kAdditive : 0);

    // Corners bottom-left, bottom-right, top-left, top-right, in pixels with y down.
    Vec2 p[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = toPixels_.apply(q.pos[i]);
        uv[i] = q.uv[i];
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return;
    }
    const bool snap = snappable(p[0].x) && snappable(p[0].y) && snappable(p[1].x) &&
                      snappable(p[1].y) && snappable(p[2].x) && snappable(p[2].y) &&
                      snappable(p[3].x) && snappable(p[3].y);
    const bool aligned = near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[2].x) &&
                         near(p[1].x, p[3].x);
    if (aligned) {
        // A mirrored node: name the corners by where they are on screen, carrying their uv.
        if (p[1].x < p[0].x) {
            std::swap(p[0], p[1]), std::swap(p[2], p[3]);
            std::swap(uv[0], uv[1]), std::swap(uv[2], uv[3]);
        }
        if (p[0].y < p[2].y) {
            std::swap(p[0], p[2]), std::swap(p[1], p[3]);
            std::swap(uv[0], uv[2]), std::swap(uv[1], uv[3]);
        }
        const float w = p[1].x - p[0].x, h = p[0].y - p[2].y;
        if (w < kAlignSlack || h < kAlignSlack) return;  // no area
        // The software backend copies an aligned quad whose texels form a whole rectangle, and
        // draws any other as geometry.
        if (snap && !q.texture) {
            snapRect(p);  // as SDL fills it
            return queue(texture, blend, p, uv, c);
        }
        if (snap && snapAsCopy(*q.texture, p, uv)) return queue(texture, blend, p, uv, c);
    }
    // SDL's software geometry truncates the corners to whole pixels, and spreads the quad's span
    // of texels (from its lowest to its highest texture coordinate, n texels on each axis) over
    // n - 1 of them from the lowest: the last texel shows only at the far edge.
    if (snap)
        for (Vec2& v : p) v = Vec2(float(int(v.x)), float(int(v.y)));
    if (q.texture) {
        float uMin = uv[0].x, uMax = uv[0].x, vMin = uv[0].y, vMax = uv[0].y;
        for (int i = 1; i < 4; ++i) {
            uMin = std::min(uMin, uv[i].x), uMax = std::max(uMax, uv[i].x);
            vMin = std::min(vMin, uv[i].y), vMax = std::max(vMax, uv[i].y);
        }
        const float nu = (uMax - uMin) * float(q.texture->width());
        const float nv = (vMax - vMin) * float(q.texture->height());
        const float su = nu > 1 ? (nu - 1) / nu : 0, sv = nv > 1 ? (nv - 1) / nv : 0;
        for (Vec2& t : uv) t = Vec2(uMin + (t.x - uMin) * su, vMin + (t.y - vMin) * sv);
    }
    queue(texture, blend, p, uv, c);
}

void GlesBackend::snapRect(Vec2 p[4]) {
    // Left and top truncated, the size truncated (at least one pixel), as SDL copies and fills.
    const float w = p[1].x - p[0].x, h = p[0].y - p[2].y;
    const float x0 = float(int(p[2].x)), y0 = float(int(p[2].y));
    const float x1 = x0 + float(std::max(int(w), 1)), y1 = y0 + float(std::max(int(h), 1));
    p[0] = Vec2(x0, y1), p[1] = Vec2(x1, y1), p[2] = Vec2(x0, y0), p[3] = Vec2(x1, y0);
}

bool GlesBackend::snapAsCopy(const Texture& t, Vec2 p[4], Vec2 uv[4]) {
    const float tw = float(t.width()), th = float(t.height());
    // Which way the screen's right and down run through the texture, in texels.
    const Vec2 right((uv[3].x - uv[2].x) * tw, (uv[3].y - uv[2].y) * th);
    const Vec2 down((uv[0].x - uv[2].x) * tw, (uv[0].y - uv[2].y) * th);
    const Vec2 far((uv[1].x - uv[2].x) * tw, (uv[1].y - uv[2].y) * th);
    if (!nearTexel(far.x, right.x + down.x) || !nearTexel(far.y, right.y + down.y)) return false;
    const bool uAlongX = nearTexel(right.y, 0) && nearTexel(down.x, 0);
    const bool uAlongY = nearTexel(right.x, 0) && nearTexel(down.y, 0);
    if (!uAlongX && !uAlongY) return false;
    float uMin = uv[0].x, uMax = uv[0].x, vMin = uv[0].y, vMax = uv[0].y;
    for (int i = 1; i < 4; ++i) {
        uMin = std::min(uMin, uv[i].x), uMax = std::max(uMax, uv[i].x);
        vMin = std::min(vMin, uv[i].y), vMax = std::max(vMax, uv[i].y);
    }
    const float u0 = uMin * tw, su = (uMax - uMin) * tw, v0 = vMin * th, sv = (vMax - vMin) * th;
    if (!(std::fabs(u0) < kMaxSnap && std::fabs(v0) < kMaxSnap && su < kMaxSnap && sv < kMaxSnap))
        return false;
    const bool whole = nearTexel(u0, std::round(u0)) && nearTexel(v0, std::round(v0)) &&
                       nearTexel(su, std::round(su)) && nearTexel(sv, std::round(sv));
    int srcU0, srcU1, srcV0, srcV1;  // the source rectangle in whole texels
    if (whole) {
        srcU0 = int(std::round(u0)), srcU1 = srcU0 + int(std::round(su));
        srcV0 = int(std::round(v0)), srcV1 = srcV0 + int(std::round(sv));
    } else {
        // Not a whole rectangle of texels: the software backend draws it as geometry, which SDL
        // turns into a copy of the texels from the truncated lowest to the truncated highest
        // coordinate, at the truncated corners. Turned frames stay geometry.
        if (!uAlongX) return false;
        srcU0 = int(u0), srcU1 = int(uMax * tw), srcV0 = int(v0), srcV1 = int(vMax * th);
        for (int i = 0; i < 4; ++i) p[i] = Vec2(float(int(p[i].x)), float(int(p[i].y)));
        if (p[1].x - p[0].x < 1 || p[0].y - p[2].y < 1) return false;
    }
    if (srcU1 - srcU0 < 1 || srcV1 - srcV0 < 1) return false;

    snapRect(p);
    const int dw = int(p[1].x - p[0].x), dh = int(p[0].y - p[2].y);
    // SDL's scaler steps through the source by a 16.16 step truncated from source / drawn size,
    // from the source's first texel (a flip mirrors after scaling): the far edge of the source
    // comes in by what the truncation loses.
    const auto reach = [](int texels, int drawn) {
        const long step = (long(texels) << 16) / drawn;
        return float(double(step) * drawn / 65536.0);
    };
    const float uFrom = float(srcU0) / tw, vFrom = float(srcV0) / th;
    const float uTo = uFrom + reach(srcU1 - srcU0, uAlongX ? dw : dh) / tw;
    const float vTo = vFrom + reach(srcV1 - srcV0, uAlongX ? dh : dw) / th;
    for (int i = 0; i < 4; ++i) {
        uv[i].x = uv[i].x > (uMin + uMax) / 2 ? uTo : uFrom;
        uv[i].y = uv[i].y > (vMin + vMax) / 2 ? vTo : vFrom;
    }
    return true;
}

void GlesBackend::queue(unsigned texture, int blend, const Vec2 p[4], const Vec2 uv[4],
                        const Color4B& c) {
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_ ||
                               vertices_.size() >= std::size_t(kMaxQuadsPerDraw) * 4))
        flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(Vertex{p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
}

void GlesBackend::endFrame() {
    if (drawing_) flush();
    drawing_ = false;
    lastFrameDrawCalls_ = frameDrawCalls_;
    lastFrameUploaded_ = frameUploaded_;
}

bool GlesBackend::readPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.clear();
    if (!contextCurrent()) {
        log("GlesBackend: cannot read the frame: its context is not current on this thread");
        return false;
    }
    const std::size_t row = std::size_t(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("GlesBackend: cannot read the frame: GL error 0x%x", error);
        return false;
    }
    // GL's rows run from the bottom.
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(bottomUp.begin() + std::ptrdiff_t(std::size_t(height_ - 1 - y) * row), row,
                    rgba.begin() + std::ptrdiff_t(std::size_t(y) * row));
    return true;
}

bool GlesBackend::saveSnapshot(const std::string& pngPath) {
    std::vector<std::uint8_t> rgba;
    if (!readPixels(rgba)) {
        log("GlesBackend: no snapshot written to '%s'", pngPath.c_str());
        return false;
    }
    return PngFile::write(pngPath, width_, height_, rgba);
}

bool GlesBackend::resize(int w, int h) {
    if (w <= 0 || h <= 0 || w > Texture::kMaxSide || h > Texture::kMaxSide) {
        log("GlesBackend: size %d x %d is outside 1..%d", w, h, Texture::kMaxSide);
        return false;
    }
    width_ = w;
    height_ = h;
    return true;
}

}  // namespace engine
