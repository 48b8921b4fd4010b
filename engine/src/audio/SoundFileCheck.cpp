/*
 * Looks for damage in WAV, MP3 and Ogg files by walking their blocks, without decoding any sound.
 * The first bytes choose the walker, which steps from block to block by the lengths stored in the
 * file. An empty result means no problem was found; otherwise the text names it, often with its
 * byte offset. Lengths are compared with the bytes that remain, so a huge stored value cannot wrap
 * a sum.
 */
#include "engine/audio/SoundFileCheck.h"

#include <cstdint>

namespace engine {
namespace {

// Builds the value byte by byte, so it does not depend on the machine's byte order. Four bytes
// must be readable at p.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::string wavProblem(const unsigned char* b, std::size_t size) {
    if (size < 12) return "truncated RIFF header";
    bool haveFormat = false;
    // The chunks start after "RIFF", a four-byte size and "WAVE".
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint32_t length = le32(b + at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within size, so this subtraction cannot go below zero.
        if (length > size - body) return "truncated RIFF chunk at byte " + std::to_string(at);
        if (std::string(reinterpret_cast<const char*>(b + at), 4) == "fmt ") {
            // Sixteen bytes cover the channel count and the sample rate read below.
            if (length < 16) return "short format chunk";
            const unsigned channels = b[body + 2] | b[body + 3] << 8;
            if (channels == 0 || le32(b + body + 4) == 0) return "format chunk without sound";
            haveFormat = true;
        } else if (std::string(reinterpret_cast<const char*>(b + at), 4) == "data") {
            // The walk ends at the sound data, so chunks after it are not examined.
            return haveFormat ? "" : "data chunk before the format chunk";
        }
        // Chunks are padded to an even length: one of 5 bytes at offset 12 has its body at 20, and
        // the next chunk starts at 26.
        at = body + length + (length & 1);
    }
    return "no data chunk";
}

// The length in bytes of the MPEG audio frame whose header is at p; 0 when it is no header,
// SIZE_MAX for a free-format frame (whose length the header does not give).
std::size_t mpegFrameLength(const unsigned char* p) {
    // Rates in kbit/s, indexed by version group (MPEG 1, then 2 and 2.5), layer and the header's
    // index.
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    // A frame header starts with eleven set bits.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    const int version = (p[1] >> 3) & 3;      // 0: 2.5, 2: 2, 3: 1
    const int layer = 4 - ((p[1] >> 1) & 3);  // 1, 2 or 3; 4 is reserved
    const int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer == 4 || bitrateIndex == 15 || rateIndex == 3) return 0;
    if (bitrateIndex == 0) return SIZE_MAX;
    const int bitrate = kBitrates[version == 3 ? 0 : 1][layer - 1][bitrateIndex] * 1000;
    // MPEG 2 halves the rate and MPEG 2.5 quarters it: 44100 becomes 22050 or 11025.
    const int rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const int padding = (p[2] >> 1) & 1;
    // Layer 1 counts in slots of four bytes, so the division is rounded down before multiplying by
    // 4.
    if (layer == 1) return std::size_t((12 * bitrate / rate + padding) * 4);
    const int factor = layer == 3 && version != 3 ? 72 : 144;
    // For MPEG 1 layer 3 at 128 kbit/s and 44100 Hz, 144 * 128000 / 44100 gives 417 bytes, or 418
    // with padding.
    return std::size_t(factor * bitrate / rate + padding);
}

std::string mpegProblem(const unsigned char* b, std::size_t size) {
    std::size_t at = 0;
    if (size >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') {
        // The tag size uses seven bits of each byte: 0, 0, 2, 1 means 2 * 128 + 1 = 257, so the
        // audio starts at 267. A flag adds ten bytes for a footer.
        const std::size_t tag = (std::size_t(b[6] & 0x7F) << 21) |
                                (std::size_t(b[7] & 0x7F) << 14) | (std::size_t(b[8] & 0x7F) << 7) |
                                std::size_t(b[9] & 0x7F);
        at = 10 + tag + ((b[5] & 0x10) ? 10 : 0);
        if (at > size) return "truncated ID3 tag";
    }
    int frames = 0;
    while (at < size) {
        // A closing ID3v1 or APE tag ends the stream.
        if (size - at >= 3 && b[at] == 'T' && b[at + 1] == 'A' && b[at + 2] == 'G') break;
        if (size - at >= 8 && std::string(reinterpret_cast<const char*>(b + at), 8) == "APETAGEX")
            break;
        if (size - at < 4) return "truncated MPEG frame at byte " + std::to_string(at);
        const std::size_t length = mpegFrameLength(b + at);
        // A length of 0 must end the walk here, or at would stand still and the loop would not
        // finish.
        if (length == 0) {
            return frames == 0 ? "no MPEG audio frame"
                               : "damaged MPEG frame at byte " + std::to_string(at);
        }
        if (length == SIZE_MAX) return "";  // free format: the frames cannot be walked
        if (length > size - at) return "truncated MPEG frame at byte " + std::to_string(at);
        at += length;
        ++frames;
    }
    return frames > 0 ? "" : "no MPEG audio frame";
}

std::string oggProblem(const unsigned char* b, std::size_t size) {
    std::size_t at = 0;
    while (at < size) {
        // A page has 27 fixed bytes, the last of which gives the number of entries in the size
        // table that follows.
        if (size - at < 27) return "truncated Ogg page at byte " + std::to_string(at);
        if (std::string(reinterpret_cast<const char*>(b + at), 4) != "OggS" || b[at + 4] != 0)
            return "damaged Ogg page at byte " + std::to_string(at);
        const std::size_t segments = b[at + 26];
        if (size - at - 27 < segments) return "truncated Ogg page at byte " + std::to_string(at);
        std::size_t body = 0;
        for (std::size_t k = 0; k < segments; ++k) body += b[at + 27 + k];
        // The table entries add up to the body: two segments of 255 and 10 bytes make a page of 27
        // + 2 + 265 = 294 bytes.
        const std::size_t length = 27 + segments + body;
        if (length > size - at) return "truncated Ogg page at byte " + std::to_string(at);
        at += length;
    }
    return "";
}

}  // namespace

std::string SoundFileCheck::problem(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size == 0) return "empty file";
    if (size >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0)
        return wavProblem(b, size);
    if (bytes.compare(0, 4, "OggS") == 0) return oggProblem(b, size);
    // An MP3 may begin with an ID3 tag or directly with a frame header.
    if (bytes.compare(0, 3, "ID3") == 0 || (size >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0))
        return mpegProblem(b, size);
    return "not a WAV, MP3 or Ogg stream";
}

}  // namespace engine
