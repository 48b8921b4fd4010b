#include "engine/assets/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/assets/FileUtils.h"
#include "engine/assets/PictureHeader.h"
#include "engine/assets/PvrCcz.h"
#include "engine/base/Log.h"

namespace engine {

TextureCache& TextureCache::shared() {
    static TextureCache cache;
    return cache;
}

bool TextureCache::decodePicture(const std::string& bytes, const std::string& name, int& w, int& h,
                                 std::vector<std::uint8_t>& rgba, bool& premultiplied) {
    if (PvrCcz::looksLikePvr(bytes)) {
        PvrCcz::Image img;
        if (!PvrCcz::decode(bytes, name, img)) return false;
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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        log("TextureCache: cannot decode '%s': %s", name.c_str(), IMG_GetError());
        return false;
    }
    // Most PNGs decode as RGBA already: then the decoded surface is read as it is, which keeps
    // one picture-sized buffer fewer alive while a large picture loads.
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
        rgba.resize(std::size_t(w) * std::size_t(h) * 4);
        SDL_LockSurface(s);
        for (int y = 0; y < h; ++y)
            std::memcpy(rgba.data() + std::size_t(y) * std::size_t(w) * 4,
                        static_cast<const unsigned char*>(s->pixels) + std::size_t(y) * s->pitch,
                        std::size_t(w) * 4);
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
    if (!decodePicture(bytes, name, w, h, rgba, premultiplied)) return nullptr;
    Texture* t = Texture::createWithRgba(w, h, std::move(rgba), premultiplied, name);
    if (!t) return nullptr;
    t->setSourceFile(name);
    textures_[name] = Entry{t, true};
    return t;
}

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

void TextureCache::reloadAllTextures() {
    for (auto& [name, entry] : textures_) {
        if (!entry.fromFile) continue;
        std::string bytes;
        if (!FileUtils::shared().getFileData(name, bytes)) continue;
        int w = 0, h = 0;
        std::vector<std::uint8_t> rgba;
        bool premultiplied = false;
        if (!decodePicture(bytes, name, w, h, rgba, premultiplied)) continue;
        entry.texture->replacePixels(w, h, std::move(rgba),
                                     premultiplied || entry.texture->isPremultiplied());
    }
}

void TextureCache::reset() {
    removeAllTextures();
}

}  // namespace engine
