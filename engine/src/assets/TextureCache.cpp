#include "engine/assets/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <csetjmp>
#include <cstring>

#if WHEELORA_PICTURE_CODECS
#include <jpeglib.h>
#include <png.h>
#endif

#include "engine/assets/FileUtils.h"
#include "engine/assets/PictureHeader.h"
#include "engine/assets/PvrCcz.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

#if WHEELORA_PICTURE_CODECS
// A large picture is held once while it is decoded: PNG and JPEG files are decoded straight into
// the RGBA vector that becomes the texture's pixels, with no surface of SDL_image's beside it.
// Either returns false, with rgba empty and nothing logged, for anything it does not take on
// (SDL_image then reads the file and names any fault).

bool isPng(const std::string& b) {
    return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

bool isJpeg(const std::string& b) {
    return b.size() >= 3 && std::memcmp(b.data(), "\xff\xd8\xff", 3) == 0;
}

bool sizeFits(std::uint32_t w, std::uint32_t h) {
    return w > 0 && h > 0 && w <= std::uint32_t(Texture::kMaxSide) &&
           h <= std::uint32_t(Texture::kMaxSide) && std::int64_t(w) * h <= Texture::kMaxPixels;
}

// Where a direct decoder writes: the destination's span when it takes the picture, else rgba
// (made w x h here, straight rows of RGBA).
bool target(const PixelStore::Destination& into, int w, int h, std::vector<std::uint8_t>& rgba,
            PixelStore::Span& span) {
    if (into && into(w, h, span)) return true;
    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    span = PixelStore::Span{rgba.data(), w * 4, PixelStore::Order::Rgba};
    return false;
}

bool decodePng(const std::string& bytes, int& w, int& h, std::vector<std::uint8_t>& rgba,
               const PixelStore::Destination& into) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // 16-bit files without a colour space are read as SDL_image reads them: sRGB, cut to 8 bits.
    image.flags = PNG_IMAGE_FLAG_16BIT_sRGB;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // A file stating another gamma than sRGB's would be converted here and not by SDL_image.
    if (!sizeFits(image.width, image.height) ||
        (image.flags & PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB) != 0) {
        png_image_free(&image);
        return false;
    }
    PixelStore::Span span;
    target(into, int(image.width), int(image.height), rgba, span);
    image.format = span.order == PixelStore::Order::Bgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // The stride counts components, one byte each here.
    if (!png_image_finish_read(&image, nullptr, span.pixels, span.pitch, nullptr)) {
        png_image_free(&image);
        std::vector<std::uint8_t>().swap(rgba);
        return false;
    }
    w = int(image.width);
    h = int(image.height);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFails(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

bool decodeJpeg(const std::string& bytes, int& w, int& h, std::vector<std::uint8_t>& rgba,
                const PixelStore::Destination& into) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegFails;
    error.mgr.emit_message = jpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        std::vector<std::uint8_t>().swap(rgba);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // CMYK files are left to SDL_image, which converts them its own way.
    const bool takes = info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB ||
                       info.jpeg_color_space == JCS_GRAYSCALE;
    if (!takes || !sizeFits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The size is the header's (no scaling is asked for), so memory can be had before decoding.
    PixelStore::Span span;
    target(into, int(info.image_width), int(info.image_height), rgba, span);
    info.out_color_space = span.order == PixelStore::Order::Bgra ? JCS_EXT_BGRA : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = span.pixels + std::size_t(span.pitch) * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    w = int(info.output_width);
    h = int(info.output_height);
    jpeg_destroy_decompress(&info);
    return true;
}
#endif

}  // namespace

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

bool TextureCache::decodePicture(const std::string& bytes, const std::string& name, int& w, int& h,
                                 std::vector<std::uint8_t>& rgba, bool& premultiplied,
                                 const PixelStore::Destination& into) {
    if (PvrCcz::looksLikePvr(bytes)) {
        PvrCcz::Image img;
        if (!PvrCcz::decode(bytes, name, img, into)) return false;
        w = img.width;
        h = img.height;
        rgba = std::move(img.rgba);
        premultiplied = img.premultiplied;
        return true;
    }
    std::uint32_t pw = 0, ph = 0;
    if (PictureHeader::peekSize(bytes, pw, ph)) {
        if (pw == 0 || ph == 0 || pw > std::uint32_t(Texture::kMaxSide) ||
            ph > std::uint32_t(Texture::kMaxSide)) {
            log("TextureCache: cannot decode '%s': size %u x %u is outside 1..%d", name.c_str(), pw,
                ph, Texture::kMaxSide);
            return false;
        }
        if (std::int64_t(pw) * ph > Texture::kMaxPixels) {
            log("TextureCache: cannot decode '%s': size %u x %u is over the cap of %lld pixels",
                name.c_str(), pw, ph, static_cast<long long>(Texture::kMaxPixels));
            return false;
        }
    }
    // A file cut short would decode to a part-grey picture without a word: refuse it by name.
    const std::string damage = PictureHeader::damage(bytes);
    if (!damage.empty()) {
        log("TextureCache: cannot decode '%s': %s", name.c_str(), damage.c_str());
        return false;
    }
#if WHEELORA_PICTURE_CODECS
    if ((isPng(bytes) && decodePng(bytes, w, h, rgba, into)) ||
        (isJpeg(bytes) && decodeJpeg(bytes, w, h, rgba, into))) {
        premultiplied = false;
        return true;
    }
#endif
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        log("TextureCache: cannot decode '%s': %s", name.c_str(), IMG_GetError());
        return false;
    }
    // Most PNGs decode as RGBA already: then the decoded surface is read as it is, which keeps
    // one picture-sized buffer fewer alive while a large picture loads (when the direct decoders
    // above are built, this is left to other formats and to files they leave alone).
    SDL_Surface* s = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!s) {
        log("TextureCache: cannot convert '%s': %s", name.c_str(), SDL_GetError());
        return false;
    }
    bool ok = s->w > 0 && s->h > 0 && s->w <= Texture::kMaxSide && s->h <= Texture::kMaxSide;
    if (!ok) {
        log("TextureCache: cannot decode '%s': size %d x %d is outside 1..%d", name.c_str(), s->w,
            s->h, Texture::kMaxSide);
    } else {
        w = s->w;
        h = s->h;
        PixelStore::Span span;
        if (!(into && into(w, h, span))) {
            rgba.resize(std::size_t(w) * std::size_t(h) * 4);
            span = PixelStore::Span{rgba.data(), w * 4, PixelStore::Order::Rgba};
        }
        SDL_LockSurface(s);
        PixelStore::writeRgba(span, static_cast<const std::uint8_t*>(s->pixels), s->pitch, w, h);
        SDL_UnlockSurface(s);
        premultiplied = false;
    }
    SDL_FreeSurface(s);
    return ok;
}

Texture* TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.texture.get();
    std::string bytes;
    if (!FileUtils::shared().getFileData(name, bytes)) return nullptr;  // logged by FileUtils
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    bool premultiplied = false;
    // Decoded straight into the render backend's memory when it lends some: then the picture is
    // held once, in the memory it is drawn from. A decoder may ask twice (one that gives up
    // hands the file to another): the same memory is given again.
    PixelStore* store = PixelStore::current();
    RefPtr<Texture> lent;
    PixelStore::Span lentSpan;
    const PixelStore::Destination into = [&](int dw, int dh, PixelStore::Span& span) {
        if (!lent) {
            RefPtr<Texture> made = Texture::createUnfilled(dw, dh, false, name);
            lentSpan.bytes = span.bytes;
            if (!made || !store->lend(*made, lentSpan)) return false;
            lent = made;
        } else if (dw != lent->width() || dh != lent->height() || span.bytes > lentSpan.bytes) {
            return false;
        }
        span = lentSpan;
        return true;
    };
    const bool decoded = decodePicture(bytes, name, w, h, rgba, premultiplied,
                                       store ? into : PixelStore::Destination());
    Texture* t = nullptr;
    if (lent && (!decoded || !rgba.empty())) {
        store->settle(*lent, false);  // failed, or another decoder took over: the copy goes
        lent = nullptr;
    }
    if (!decoded) return nullptr;
    if (lent) {
        t = lent.get();
        t->setPremultiplied(premultiplied);
        t->setOpaque(PixelStore::allOpaque(lentSpan, w, h));
        store->settle(*t, true);
    } else {
        t = Texture::createWithRgba(w, h, std::move(rgba), premultiplied, name);
        if (!t) return nullptr;
    }
    t->setSourceFile(name);
    textures_[name] = Entry{t, true};
    return t;
}

// Replaces an existing entry under the same key and ignores a null texture. The flag false makes
// reloadAllTextures pass over it.
void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (!texture) return;
    textures_[key] = Entry{texture, false};
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> out;
    out.reserve(textures_.size());
    for (const auto& entry : textures_) out.push_back(entry.first);
    return out;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only the cache's own reference is left.
        if (it->second.texture->referenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeAllTextures() {
    // Move out first: a texture's destruction may reach back into the cache through a backend.
    std::map<std::string, Entry> old;
    old.swap(textures_);
}

// Puts new pixels into the existing Texture objects, so pointers held elsewhere stay valid. A file
// that cannot be read or decoded leaves its texture as it was.
void TextureCache::reloadAllTextures() {
    for (auto& [name, entry] : textures_) {
        if (!entry.fromFile) continue;
        std::string bytes;
        if (!FileUtils::shared().getFileData(name, bytes)) continue;
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        bool premultiplied = false;
        if (!decodePicture(bytes, name, w, h, rgba, premultiplied)) continue;
        // A PNG decodes with the flag false, so the texture's own flag is or-ed in: one that is
        // already premultiplied is passed on as such.
        entry.texture->replacePixels(w, h, std::move(rgba),
                                     premultiplied || entry.texture->isPremultiplied());
    }
}

void TextureCache::reset() {
    removeAllTextures();
}

}  // namespace engine
