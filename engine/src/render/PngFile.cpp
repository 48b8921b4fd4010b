/*
 * Writes a tightly packed RGBA buffer to a PNG file with libpng's simplified API, refusing a
 * buffer whose size does not match.
 */
#include "engine/render/PngFile.h"

#include <png.h>

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

bool PngFile::write(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) {
        log("PngFile: no picture of %d x %d pixels to write to '%s'", w, h, path.c_str());
        return false;
    }
    png_image image{};
    // libpng checks this version, and the other fields must start zeroed, hence the braces above.
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(w);
    image.height = png_uint_32(h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), w * 4, nullptr)) {
        log("PngFile: cannot write '%s': %s", path.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace engine
