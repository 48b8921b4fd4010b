#pragma once
// Writes RGBA8888 pictures as PNG files with libpng, for backends that read their frame back
// themselves (the GLES backend has no SDL to do it).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngFile {
  public:
    // Writes w x h RGBA8888 pixels (rows from the top) to path.
    // Returns false and logs one line naming the path when the file cannot be written or the
    // buffer is not 4 * w * h bytes.
    static bool write(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba);
};

}  // namespace engine
