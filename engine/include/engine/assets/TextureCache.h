#pragma once
// The textures of the game, loaded once per asset name and shared.
//
// Pictures are read through FileUtils and decoded by their content: .pvr.ccz (and plain PVR)
// through PvrCcz, anything else (PNG, JPEG) through libpng, libjpeg or SDL_image from memory;
// while the render backend lends memory for its copies (PixelStore), straight into that memory. A
// picture whose header announces more than 8192 pixels on a side or more than Texture::kMaxPixels
// in all, or a PNG or JPEG file cut short, is refused before it is decoded.

#include <map>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/base/RefPtr.h"

namespace engine {

class TextureCache {
  public:
    // The one cache, shared by the whole engine.
    static TextureCache& shared();

    // The texture of the picture asset `name`, loaded on first use and cached under the name.
    // Returns null and logs one line naming it when the file is refused, missing or broken; the
    // texture stays valid while the cache or anyone else holds it.
    Texture* addImage(const std::string& name);
    // Caches a texture made by code under key (replacing what was there); reloads keep it as is.
    void addTexture(Texture* texture, const std::string& key);
    // The cached texture for name, or null (no log, nothing loaded).
    Texture* textureForKey(const std::string& name) const;
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    // Drops the texture cached under name, if any.
    void removeTextureForKey(const std::string& name);
    // Drops every cached texture (holders elsewhere keep theirs).
    void removeAllTextures();
    // Reads every texture that came from a file again, in place, bumping its version.
    // A file that fails now is logged and its texture keeps its old pixels.
    void reloadAllTextures();
    // Number of cached textures.
    std::size_t size() const { return textures_.size(); }
    // The names the textures are cached under, sorted.
    std::vector<std::string> keys() const;
    // Forgets everything (tests).
    void reset();

    // Decodes picture bytes (PVR or anything SDL_image reads) into RGBA8888; when `into` gives
    // memory for the picture's size, the pixels are written there (in its order) and rgba stays
    // empty. Returns false and logs one line naming nameForLog when the bytes cannot be decoded
    // (memory that `into` gave may then hold anything).
    static bool decodePicture(const std::string& bytes, const std::string& nameForLog, int& w,
                              int& h, std::vector<std::uint8_t>& rgba, bool& premultiplied,
                              const PixelStore::Destination& into = nullptr);

  private:
    TextureCache() = default;

    struct Entry {
        RefPtr<Texture> texture;
        bool fromFile = false;
    };
    std::map<std::string, Entry> textures_;
};

}  // namespace engine
