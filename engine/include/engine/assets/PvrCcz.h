#pragma once
// The .pvr.ccz texture codec: a CCZ wrapper (16-byte big-endian header, then a zlib stream)
// around a PVR texture (version 3, or the legacy version 2), decoded into RGBA8888 rows from the
// top.
//
// Read: PVR 3 with byte-per-channel formats built from r, g, b, a, l (RGBA8888, BGRA8888, RGB888,
// LA88, A8, ...) and the packed 16-bit RGBA4444, RGBA5551, RGB565; PVR 2 with RGBA8888,
// BGRA8888, RGBA4444, RGBA5551, RGB565, RGB555, RGB888, I8, AI88, A8 and its vertical-flip flag.
// Only the top mip level of the first surface and face is kept. A plain (unwrapped) PVR is read
// too. Everything else is refused with one log line naming the file: truncated input, a header
// whose sizes or counts do not match the data, encrypted "CCZp", compressed GPU formats (PVRTC,
// ETC, DXT/BC), pictures over 8192 x 8192 and inflated lengths over kMaxInflatedBytes. The zlib
// output buffer is never larger than what the stream's own size can inflate to, whatever a
// header claims; an RGBA8888 picture keeps the inflated buffer as its pixels.
//
// Write: PVR 3, RGBA8888, straight alpha, one level, no metadata, wrapped in CCZ with zlib at a
// fixed level, so equal pictures always give equal bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/PixelStore.h"

namespace engine {

class Texture;

class PvrCcz {
  public:
    // A decoded picture.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // 4 * width * height bytes, rows from the top
        bool premultiplied = false;
    };

    // The most bytes the zlib stream may inflate to (an 8192 x 8192 RGBA picture with all its
    // mip levels, plus room for metadata).
    static constexpr std::size_t kMaxInflatedBytes = std::size_t{384} << 20;
    // The most metadata bytes a PVR 3 header may announce.
    static constexpr std::uint32_t kMaxMetadataBytes = 1u << 20;
    // The zlib level the writer uses.
    static constexpr int kZlibLevel = 9;

    // Decodes .pvr.ccz (or plain .pvr) bytes; nameForLog names the file in the log line. When
    // `into` gives memory for the picture's size, the pixels go there and out.rgba stays empty.
    // Returns false, leaves out empty and logs one line on any refusal.
    static bool decode(const std::string& bytes, const std::string& nameForLog, Image& out,
                       const PixelStore::Destination& into = nullptr);
    // Decodes into a texture named nameForLog.
    // Returns an autoreleased texture, or null (logged) on any refusal.
    static Texture* decodeTexture(const std::string& bytes, const std::string& nameForLog);
    // True when the bytes start like a CCZ wrapper ("CCZ!" or "CCZp") or a PVR 2 or 3 header.
    static bool looksLikePvr(const std::string& bytes);

    // Encodes w x h RGBA8888 pixels (rows from the top, straight alpha) as .pvr.ccz bytes.
    // Returns "" (logged) when the size is outside 1..8192 or rgba is null.
    static std::string encodeRgba8888(int w, int h, const std::uint8_t* rgba);
    // Encodes as encodeRgba8888 and writes the file at path (a full path).
    // Returns false and logs one line naming the path when encoding or writing fails.
    static bool writeRgba8888(const std::string& path, int w, int h, const std::uint8_t* rgba);
    // Wraps raw PVR bytes in a CCZ header and a zlib stream (the writer's last step; tests use
    // it to wrap hand-made PVR data).
    static std::string wrapCcz(const std::string& pvr);
};

}  // namespace engine
