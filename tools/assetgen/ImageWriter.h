#pragma once
// Writes plain pictures: PNG (straight-alpha RGBA, libpng) and JPEG (RGB, libjpeg), with fixed
// settings and no time stamps, so equal pixels always give equal bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class ImageWriter {
  public:
    // Writes w x h RGBA pixels as PNG. Returns false and fills error on failure.
    static bool writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                         std::string& error);
    // Writes w x h RGBA pixels as a JPEG of the given quality, the alpha flattened on white.
    // Returns false and fills error on failure.
    static bool writeJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                          int quality, std::string& error);
    // Encodes w x h RGBA pixels as PNG bytes (the contact sheets reuse it). Empty on failure.
    static std::string encodePng(int w, int h, const std::vector<uint8_t>& rgba);
};

}  // namespace assetgen
