/*
 * Reads the size of PNG and JPEG pictures and checks that their bytes run to the end marker, by
 * stepping through chunks and segments without decoding pixels. The two public calls are
 * independent: peekSize stops at the first size it finds, while damage picks a walker by signature
 * and follows it to the end. Lengths come from the bytes themselves, so each walk checks them
 * against the total before reading on.
 */
#include "engine/assets/PictureHeader.h"

#include <cstring>

namespace engine {
namespace {

// Most significant byte first: 00 00 01 00 gives 256. The casts come before the shifts because a
// byte of 0x80 or more, promoted to int, would overflow when shifted by 24.
std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool isPng(const unsigned char* p, std::size_t n) {
    return n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool isJpeg(const unsigned char* p, std::size_t n) {
    return n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

// Markers that stand alone, without a length: start and end of image, restarts, TEM.
bool standalone(unsigned marker) {
    return marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

std::string pngDamage(const unsigned char* p, std::size_t n) {
    // Every chunk is length, type, data and CRC; the picture is whole when IEND is reached.
    std::size_t at = 8;
    while (at + 8 <= n) {
        const std::uint64_t len = be32(p + at);
        const std::string type(reinterpret_cast<const char*>(p + at + 4), 4);
        if (len > 0x7FFFFFFFu)
            return "broken PNG: chunk length over 2^31 at byte " + std::to_string(at);
        // The 12 covers length, type and CRC, 4 bytes each. An IHDR at byte 8 with 13 data bytes
        // ends at 8 + 12 + 13 = 33, where the next chunk starts. The CRC is skipped, not verified.
        if (at + 12 + len > n)
            return "truncated PNG: chunk '" + type + "' cut at byte " + std::to_string(n);
        if (type == "IEND") return "";
        at += 12 + std::size_t(len);
    }
    return "truncated PNG: no IEND chunk";
}

std::string jpegDamage(const unsigned char* p, std::size_t n) {
    std::size_t at = 2;
    while (at + 2 <= n) {
        if (p[at] != 0xFF) return "broken JPEG: no marker at byte " + std::to_string(at);
        const unsigned marker = p[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Moves one byte only, as the next FF may begin the real marker: FF FF D9 is read as
            // FF D9.
            ++at;
            continue;
        }
        if (marker == 0xD9) return "";
        if (standalone(marker)) {
            at += 2;
            continue;
        }
        if (at + 4 > n) break;
        const std::size_t len = std::size_t(p[at + 2]) << 8 | p[at + 3];
        if (len < 2) return "broken JPEG: segment length " + std::to_string(len);
        // The length counts its own two bytes but not the marker, so 00 10 moves on by 18. A
        // length past the end stops the loop and is reported as truncation.
        at += 2 + len;
        if (marker != 0xDA) continue;
        // Entropy-coded data after a scan header runs to the next marker that is neither a
        // stuffed zero nor a restart.
        while (at + 1 < n &&
               !(p[at] == 0xFF && p[at + 1] != 0x00 && !(p[at + 1] >= 0xD0 && p[at + 1] <= 0xD7)))
            ++at;
    }
    return "truncated JPEG: no end-of-image marker";
}

}  // namespace

bool PictureHeader::peekSize(const std::string& bytes, std::uint32_t& w, std::uint32_t& h) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // 24 bytes hold the signature, the chunk's length and type, and both dimensions.
    if (isPng(p, n) && n >= 24 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        w = be32(p + 16);
        h = be32(p + 20);
        return true;
    }
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xD8) {
        // Walk the markers up to the first start-of-frame.
        std::size_t at = 2;
        while (at + 4 <= n) {
            if (p[at] != 0xFF) return false;
            const unsigned marker = p[at + 1];
            if (marker == 0xFF) {
                ++at;
                continue;
            }
            const std::size_t len = std::size_t(p[at + 2]) << 8 | p[at + 3];
            // C4, C8 and CC lie within the frame range but are not frame headers.
            const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                             marker != 0xCC;
            if (sof) {
                // Marker, length, precision, height and width take 9 bytes, height first: 01 E0 02
                // 80 is 480 high and 640 wide.
                if (at + 9 > n) return false;
                h = std::uint32_t(p[at + 5]) << 8 | p[at + 6];
                w = std::uint32_t(p[at + 7]) << 8 | p[at + 8];
                return true;
            }
            if (len < 2) return false;
            at += 2 + len;
        }
    }
    return false;
}

std::string PictureHeader::damage(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (isPng(p, n)) return pngDamage(p, n);
    if (isJpeg(p, n)) return jpegDamage(p, n);
    // Bytes of neither format also give "", so an empty result does not prove that they are a
    // picture.
    return "";
}

}  // namespace engine
