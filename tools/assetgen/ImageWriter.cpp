/*
 * Encodes RGBA pixels in memory and hands the finished bytes to FileBytes::write, so a PNG that
 * fails to encode never reaches the disk. PNG keeps the alpha, while JPEG has none and gets its
 * pixels blended on white first. Both expect rgba to hold at least w * h * 4 bytes, rows from the
 * top without padding.
 */
#include "ImageWriter.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>

#include "FileBytes.h"

namespace assetgen {

namespace {

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered here, but the function must exist: given a null one, libpng falls back to
// its stdio flush, which takes the io pointer for a FILE*.
void pngFlush(png_structp) {}
}  // namespace

std::string ImageWriter::encodePng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this setjmp, from any call below. The half-written
    // output is then dropped and an empty string returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return std::string();
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool ImageWriter::writePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                           std::string& error) {
    std::string bytes = encodePng(w, h, rgba);
    // A valid PNG starts with a signature, so empty bytes can only mean failure.
    if (bytes.empty()) {
        error = path + ": PNG encoding failed";
        return false;
    }
    return FileBytes::write(path, bytes, error);
}

bool ImageWriter::writeJpeg(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                            int quality, std::string& error) {
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        unsigned a = rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c) {
            // Blends on white, with 127 added to round to nearest. For value 100 and alpha 128:
            // (12800 + 32385 + 127) / 255 = 177. Alpha 0 gives 255, alpha 255 keeps the value.
            rgb[i * 3 + c] =
                static_cast<uint8_t>((rgba[i * 4 + c] * a + 255 * (255 - a) + 127) / 255);
        }
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // Starting from null, libjpeg allocates the buffer itself and leaves it to the caller to free.
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(cinfo.next_scanline) * w * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The pointer and size are final only after jpeg_finish_compress, as the buffer may be
    // replaced while it grows.
    std::string bytes(reinterpret_cast<const char*>(mem), memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return FileBytes::write(path, bytes, error);
}

}  // namespace assetgen
