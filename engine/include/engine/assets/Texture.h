#pragma once
// A picture held in memory as RGBA8888 pixels, rows from the top, as decoded from a file or made
// by code. Textures are shared: sprites, frames and the texture cache hold them through RefPtr.
//
// A render backend keeps its own copy of the pixels (an SDL texture, say) in the texture's
// backend slot. A texture read from a file lets its own pixels go once the backend holds them
// (releasePixels), so a picture is kept once; pixels() reads the file again whenever they are
// wanted later, which is how a new drawing context restores every texture still in use. The slot
// remembers the version it was made from; replacing the pixels (a reload) bumps the version so the
// backend knows to upload them again. When the texture dies it calls the slot's release function,
// so the backend can free its copy; a backend that dies first clears the slots it filled with
// clearBackendSlot().
//
// A picture loaded while the render backend lends memory for its copy (PixelStore) is decoded
// straight into that memory and never has pixels of its own; the backend's slot then also reads
// its copy (for opacity questions), and the file is read again when anything else wants pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PixelStore.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

class Texture : public Ref {
  public:
    // The largest width or height a texture may have.
    static constexpr int kMaxSide = 8192;
    // The most pixels a picture read from a file may have (four times the pack's largest).
    static constexpr std::int64_t kMaxPixels = std::int64_t{16} << 20;

    // Called when a texture with a filled backend slot is destroyed: owner and handle as stored.
    using BackendRelease = void (*)(void* owner, void* handle, const Texture* texture);
    // Reads the backend's copy in memory: fills span and returns true, or false when it has none.
    using BackendRead = bool (*)(void* owner, void* handle, PixelStore::Span& span);

    // A texture of w x h pixels from RGBA8888 bytes (rows from the top, 4 * w * h bytes).
    // Returns an autoreleased texture; null and one log line naming it when w or h is <= 0 or
    // over kMaxSide, or the buffer size is not 4 * w * h.
    static Texture* createWithRgba(int w, int h, std::vector<uint8_t> rgba, bool premultiplied,
                                   const std::string& name);

    // A texture of w x h pixels that a loader writes into a PixelStore's memory: it holds no
    // pixels itself, and counts as translucent until setOpaque says otherwise.
    // Returns an autoreleased texture; null and one log line when the size is refused.
    static Texture* createUnfilled(int w, int h, bool premultiplied, const std::string& name);

    ~Texture() override;

    // Width in pixels.
    int width() const { return width_; }
    // Height in pixels.
    int height() const { return height_; }
    // The RGBA8888 pixels, rows from the top; valid until the pixels are replaced or released.
    // Released pixels are read again from the source file; empty (logged) when that fails.
    const std::vector<uint8_t>& pixels() const;
    // True when the pixels are in memory (not released).
    bool hasPixels() const { return !pixels_.empty(); }
    // Lets the pixels go when they can be read again from the source file (a backend that keeps
    // its own copy calls this). Returns true when they were released.
    bool releasePixels() const;
    // The asset file the pixels can be read again from, or "" for pictures made by code.
    const std::string& sourceFile() const { return sourceFile_; }
    // Names the asset file the pixels came from, so they can be released and read again.
    void setSourceFile(const std::string& file) { sourceFile_ = file; }
    // True when every pixel has alpha 255 (known when the pixels are set).
    bool isOpaque() const { return opaque_; }
    // Records whether every pixel has alpha 255 (a loader that wrote the pixels elsewhere knows).
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // Writes the pixels into span (width() x height(), in its order): the texture's own, or else
    // decoded from the source file straight into it. False (logged) when neither can be had.
    bool writePixels(const PixelStore::Span& span) const;
    // True when every pixel of the rectangle (sheet pixels, y down; rounded outward, clipped to
    // the texture) has alpha 255. Reads the pixels, or the backend's copy in memory when none are
    // held here, or else reads them again (they stay until a backend holding its copy draws the
    // texture again).
    bool isRectOpaque(int x, int y, int w, int h) const;
    // True when the colour channels are already multiplied by alpha.
    bool isPremultiplied() const { return premultiplied_; }
    // The name it was made under (a file name for loaded pictures).
    const std::string& getName() const { return name_; }
    // The size in pixels, as a Size.
    Size getContentSize() const { return Size(float(width_), float(height_)); }

    // Replaces the pixels (a reload from the file), bumping the version.
    // Returns false (and changes nothing) on the same conditions that createWithRgba refuses.
    bool replacePixels(int w, int h, std::vector<uint8_t> rgba, bool premultiplied);
    // Marks the colour channels as multiplied by alpha (a frame list can say so for its sheet).
    void setPremultiplied(bool premultiplied) { premultiplied_ = premultiplied; }
    // Counts the changes of the pixels: 1 after creation, one more per replacePixels.
    std::uint64_t version() const { return version_; }

    // The backend's copy of this texture, or null when it has none.
    void* backendHandle() const { return backendHandle_; }
    // The backend that filled the slot, or null.
    void* backendOwner() const { return backendOwner_; }
    // The texture version the backend's copy was made from.
    std::uint64_t backendVersion() const { return backendVersion_; }
    // Fills the backend slot; release runs with owner and handle when the texture dies, and read
    // (if given) lends the backend's copy for reading while no pixels are held here.
    // Const because drawing sees textures as const; the slot belongs to the backend, not the
    // picture.
    void setBackendSlot(void* owner, void* handle, std::uint64_t madeFromVersion,
                        BackendRelease release, BackendRead read = nullptr) const;
    // Empties the backend slot without calling its release function.
    void clearBackendSlot() const;
    // Calls the slot's release function (if any) and empties the slot, so another backend can
    // take it over.
    void releaseBackendSlot() const;

  private:
    Texture() = default;
    static bool checkSize(int w, int h, std::size_t bytes, const std::string& name);

    void setPixels(int w, int h, std::vector<uint8_t> rgba);

    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    bool opaque_ = false;
    std::string sourceFile_;
    bool premultiplied_ = false;
    std::string name_;
    std::uint64_t version_ = 1;

    mutable void* backendOwner_ = nullptr;
    mutable void* backendHandle_ = nullptr;
    mutable std::uint64_t backendVersion_ = 0;
    mutable BackendRelease backendRelease_ = nullptr;
    mutable BackendRead backendRead_ = nullptr;
};

}  // namespace engine
