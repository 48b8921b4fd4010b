#include "engine/assets/PvrCcz.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr std::size_t kCczHeader = 16;
constexpr std::size_t kPvrHeader = 52;
constexpr std::uint32_t kPvr3Magic = 0x03525650;  // "PVR" 3, little-endian
constexpr std::uint64_t kPvr3Rgba8888 = 0x0808080861626772ull;
constexpr std::uint32_t kPvr3Premultiplied = 0x02;
constexpr std::uint32_t kPvr2Flipped = 0x10000;

std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
std::uint16_t be16(const unsigned char* p) {
    return std::uint16_t(p[0] << 8 | p[1]);
}
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}
std::uint64_t le64(const unsigned char* p) {
    return std::uint64_t(le32(p + 4)) << 32 | le32(p);
}

void putBe32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xff));
}
void putLe32(std::string& s, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) s.push_back(char((v >> shift) & 0xff));
}

// How one pixel is laid out. Byte formats keep one channel per byte in the listed order; packed
// formats are one little-endian 16-bit word whose channels are listed from the high bits down.
struct Layout {
    char channel[4] = {0, 0, 0, 0};  // 'r', 'g', 'b', 'a', 'l'; 0 ends the list
    int bits[4] = {0, 0, 0, 0};
    int count = 0;
    bool packed = false;
    int bytesPerPixel = 0;
};

Layout byteLayout(const char* letters) {
    Layout l;
    l.count = int(std::strlen(letters));
    for (int i = 0; i < l.count; ++i) {
        l.channel[i] = letters[i];
        l.bits[i] = 8;
    }
    l.bytesPerPixel = l.count;
    return l;
}

Layout packedLayout(const char* letters, int b0, int b1, int b2, int b3) {
    Layout l;
    l.count = int(std::strlen(letters));
    const int b[4] = {b0, b1, b2, b3};
    for (int i = 0; i < l.count; ++i) {
        l.channel[i] = letters[i];
        l.bits[i] = b[i];
    }
    l.packed = true;
    l.bytesPerPixel = 2;
    return l;
}

// Converts w x h pixels in layout l to RGBA8888; flips the rows when asked. When src lies in
// `owned` (the inflated file) and is already RGBA8888 rows from the top, that buffer becomes the
// picture, its rows moved down over the header, instead of a second buffer being made.
// With `into` taking the picture, the pixels are written into its span instead.
void convert(const unsigned char* src, int w, int h, const Layout& l, bool flip,
             std::vector<std::uint8_t>& out, std::vector<std::uint8_t>* owned,
             const PixelStore::Destination& into) {
    const bool rgba8888 = !l.packed && l.count == 4 && std::memcmp(l.channel, "rgba", 4) == 0;
    PixelStore::Span span;
    const bool spanned = into && into(w, h, span);
    const std::size_t srcRow = std::size_t(w) * std::size_t(l.bytesPerPixel);
    if (spanned && rgba8888) {
        for (int row = 0; row < h; ++row) {
            const PixelStore::Span line{span.pixels + std::size_t(row) * std::size_t(span.pitch),
                                        span.pitch, span.order};
            PixelStore::writeRgba(line, src + std::size_t(flip ? h - 1 - row : row) * srcRow,
                                  int(srcRow), w, 1);
        }
        return;
    }
    if (rgba8888 && !flip && owned && src >= owned->data() && src < owned->data() + owned->size()) {
        const std::size_t at = std::size_t(src - owned->data());
        owned->erase(owned->begin(), owned->begin() + std::ptrdiff_t(at));
        owned->resize(std::size_t(w) * std::size_t(h) * 4);  // drops mip levels and surfaces
        out.swap(*owned);
        return;
    }
    if (rgba8888) {
        // Already the texture's layout: whole rows, no per-channel work.
        const std::size_t rowBytes = std::size_t(w) * 4;
        out.clear();
        out.reserve(rowBytes * std::size_t(h));
        for (int row = 0; row < h; ++row) {
            const unsigned char* s = src + std::size_t(flip ? h - 1 - row : row) * rowBytes;
            out.insert(out.end(), s, s + rowBytes);
        }
        return;
    }
    if (!spanned) {
        out.assign(std::size_t(w) * std::size_t(h) * 4, 0);
        span = PixelStore::Span{out.data(), w * 4, PixelStore::Order::Rgba};
    }
    const bool bgra = span.order == PixelStore::Order::Bgra;
    for (int row = 0; row < h; ++row) {
        const unsigned char* s = src + std::size_t(flip ? h - 1 - row : row) * srcRow;
        std::uint8_t* d = span.pixels + std::size_t(row) * std::size_t(span.pitch);
        for (int x = 0; x < w; ++x, s += l.bytesPerPixel, d += 4) {
            // Absent colour channels read as white (an alpha-only picture tints like a mask),
            // an absent alpha as opaque.
            std::uint8_t px[4] = {255, 255, 255, 255};
            unsigned word = l.packed ? unsigned(s[0] | s[1] << 8) : 0;
            int shift = 16;
            for (int c = 0; c < l.count; ++c) {
                unsigned v;
                if (l.packed) {
                    shift -= l.bits[c];
                    const unsigned max = (1u << l.bits[c]) - 1;
                    v = ((word >> shift) & max) * 255u / max;
                } else {
                    v = s[c];
                }
                switch (l.channel[c]) {
                    case 'r':
                        px[0] = std::uint8_t(v);
                        break;
                    case 'g':
                        px[1] = std::uint8_t(v);
                        break;
                    case 'b':
                        px[2] = std::uint8_t(v);
                        break;
                    case 'a':
                        px[3] = std::uint8_t(v);
                        break;
                    case 'l':
                        px[0] = px[1] = px[2] = std::uint8_t(v);
                        break;
                    default:
                        break;
                }
            }
            if (bgra) std::swap(px[0], px[2]);
            std::memcpy(d, px, 4);
        }
    }
}

// Deflate cannot give more than about 1032 bytes per byte of input (258-byte matches of one or
// two bits each), so this many times the stream's size bounds what it can inflate to.
constexpr std::size_t kDeflateMaxRatio = 1032;

// Inflates the whole zlib stream at in into out (already `out.size()` bytes) in one call, which is
// several times faster than streaming through zlib. True only when it gives exactly out.size()
// bytes and its checksum holds; anything else is left for zlib to judge and name.
bool inflateWhole(const unsigned char* in, std::size_t inLen, std::vector<std::uint8_t>& out) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) return false;
    std::size_t used = 0, given = 0;  // `used` lets bytes follow the stream, as zlib does
    const libdeflate_result rc =
        libdeflate_zlib_decompress_ex(d, in, inLen, out.data(), out.size(), &used, &given);
    libdeflate_free_decompressor(d);
    return rc == LIBDEFLATE_SUCCESS && given == out.size();
}

// Inflates a zlib stream that must give exactly `declared` bytes. The first `headBytes` come
// first and go to `checkHead`, which may refuse the rest before any more is allocated; then the
// buffer is made as large as the declared length, or what the stream's size can inflate to if
// that is less, so a short file claiming a huge length costs no more than its bytes can give.
bool inflateExact(const unsigned char* in, std::size_t inLen, std::size_t declared,
                  const std::string& name, std::vector<std::uint8_t>& out, std::size_t headBytes,
                  const std::function<bool(const std::vector<std::uint8_t>&)>& checkHead) {
    if (inLen > UINT_MAX) {
        log("PvrCcz '%s': compressed stream of %zu bytes is too large", name.c_str(), inLen);
        return false;
    }
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) {
        log("PvrCcz '%s': zlib could not start", name.c_str());
        return false;
    }
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = uInt(inLen);
    out.resize(std::min(declared, headBytes));
    bool headChecked = false;
    std::size_t have = 0;
    int rc = Z_OK;
    const char* why = nullptr;
    while (true) {
        if (have == out.size() && !headChecked) {
            headChecked = true;
            if (!checkHead(out)) {  // logged there
                inflateEnd(&zs);
                out.clear();
                return false;
            }
            const std::size_t canGive = inLen > SIZE_MAX / kDeflateMaxRatio
                                            ? SIZE_MAX
                                            : inLen * kDeflateMaxRatio + (std::size_t{64} << 10);
            if (canGive >= declared) {
                const std::vector<std::uint8_t> head(out);
                out.resize(declared);
                if (inflateWhole(in, inLen, out)) {
                    inflateEnd(&zs);
                    return true;
                }
                // Refused: zlib goes on from the head and names the reason.
                std::copy(head.begin(), head.end(), out.begin());
            }
            out.resize(std::min(declared, canGive));
        }
        if (have == out.size()) {
            if (out.size() >= declared) {
                // Full: one more byte of output means the stream is longer than declared.
                unsigned char probe;
                zs.next_out = &probe;
                zs.avail_out = 1;
                rc = inflate(&zs, Z_NO_FLUSH);
                if (zs.avail_out == 0) why = "inflates past the declared length";
                break;
            }
            out.resize(std::min(declared, out.size() * 2));
        }
        zs.next_out = reinterpret_cast<Bytef*>(&out[have]);
        const std::size_t room = std::min<std::size_t>(out.size() - have, UINT_MAX);
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        have += room - zs.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) break;
    }
    inflateEnd(&zs);
    if (!why) {
        if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
            why = "zlib stream is corrupt";
        else if (rc != Z_STREAM_END)
            why = "zlib stream is truncated";
    }
    if (why) {
        log("PvrCcz '%s': %s", name.c_str(), why);
        out.clear();
        return false;
    }
    if (have != declared) {
        log("PvrCcz '%s': inflates to %zu bytes, the header says %zu", name.c_str(), have,
            declared);
        out.clear();
        return false;
    }
    out.resize(have);
    return true;
}

const char* pvr3CompressedName(std::uint64_t format) {
    if (format <= 5) return "PVRTC";
    if (format == 6) return "ETC";
    if (format <= 11) return "DXT";
    if (format <= 15) return "BC";
    if (format >= 22 && format <= 26) return "ETC2/EAC";
    if (format >= 27 && format <= 40) return "ASTC";
    return nullptr;
}

// Checks that the levels, faces and surfaces the header announces fit in the available data.
// topBytes is the size of one slice of the top level.
bool levelsFit(int w, int h, std::uint32_t depth, std::uint32_t levels, std::uint64_t layers,
               int bpp, std::size_t available, std::uint64_t& need) {
    need = 0;
    for (std::uint32_t i = 0; i < levels; ++i) {
        const std::uint64_t lw = std::max(1, w >> i), lh = std::max(1, h >> i);
        const std::uint64_t ld = std::max<std::uint64_t>(1, depth >> i);
        need += lw * lh * ld * std::uint64_t(bpp) * layers;
        if (need > available) return false;
    }
    return true;
}

// Largest number of mip levels (counting the top one) a w x h picture can have.
std::uint32_t maxLevels(int w, int h) {
    std::uint32_t n = 1;
    for (int side = std::max(w, h); side > 1; side >>= 1) ++n;
    return n;
}

bool checkSide(std::uint32_t w, std::uint32_t h, const std::string& name) {
    if (w == 0 || h == 0 || w > std::uint32_t(Texture::kMaxSide) ||
        h > std::uint32_t(Texture::kMaxSide)) {
        log("PvrCcz '%s': size %u x %u is outside 1..%d", name.c_str(), w, h, Texture::kMaxSide);
        return false;
    }
    if (std::int64_t(w) * h > Texture::kMaxPixels) {
        log("PvrCcz '%s': size %u x %u is over the cap of %lld pixels", name.c_str(), w, h,
            static_cast<long long>(Texture::kMaxPixels));
        return false;
    }
    return true;
}

// With `sizeOnly`, reads the header alone and stores there the bytes the whole file needs.
bool decodePvr3(const unsigned char* p, std::size_t n, const std::string& name, PvrCcz::Image& out,
                std::uint64_t* sizeOnly, std::vector<std::uint8_t>* owned,
                const PixelStore::Destination& into) {
    const std::uint32_t flags = le32(p + 4);
    const std::uint64_t format = le64(p + 8);
    const std::uint32_t channelType = le32(p + 20);
    const std::uint32_t h = le32(p + 24), w = le32(p + 28), depth = le32(p + 32);
    const std::uint32_t surfaces = le32(p + 36), faces = le32(p + 40), levels = le32(p + 44);
    const std::uint32_t metaSize = le32(p + 48);

    Layout layout;
    if ((format >> 32) == 0) {
        const char* kind = pvr3CompressedName(format);
        if (kind)
            log("PvrCcz '%s': compressed GPU format (%s) is not supported", name.c_str(), kind);
        else
            log("PvrCcz '%s': pixel format %llu is not supported", name.c_str(),
                static_cast<unsigned long long>(format));
        return false;
    }
    int totalBits = 0;
    bool allBytes = true;
    for (int i = 0; i < 4; ++i) {
        const char letter = char((format >> (8 * i)) & 0xff);
        const int bits = int((format >> (32 + 8 * i)) & 0xff);
        if (letter == 0) break;
        if (!std::strchr("rgbal", letter) || bits == 0 || bits > 8) {
            log("PvrCcz '%s': pixel format 0x%016llx is not supported", name.c_str(),
                static_cast<unsigned long long>(format));
            return false;
        }
        layout.channel[layout.count] = letter;
        layout.bits[layout.count] = bits;
        ++layout.count;
        totalBits += bits;
        allBytes = allBytes && bits == 8;
    }
    if (allBytes) {
        layout.bytesPerPixel = layout.count;
    } else if (totalBits == 16) {
        layout.packed = true;
        layout.bytesPerPixel = 2;
    } else {
        log("PvrCcz '%s': pixel format 0x%016llx is not supported", name.c_str(),
            static_cast<unsigned long long>(format));
        return false;
    }
    // Unsigned normalised or plain unsigned integers only (bytes, or shorts for packed words).
    const bool typeOk = channelType == 0 || channelType == 2 ||
                        (layout.packed && (channelType == 4 || channelType == 6));
    if (!typeOk) {
        log("PvrCcz '%s': channel type %u is not supported", name.c_str(), channelType);
        return false;
    }
    if (!checkSide(w, h, name)) return false;
    if (depth == 0 || depth > std::uint32_t(Texture::kMaxSide) || surfaces == 0 ||
        surfaces > 65536 || faces == 0 || faces > 6 || levels == 0 ||
        levels > maxLevels(int(w), int(h))) {
        log("PvrCcz '%s': counts do not fit (depth %u, surfaces %u, faces %u, mip levels %u)",
            name.c_str(), depth, surfaces, faces, levels);
        return false;
    }
    if (sizeOnly) {
        std::uint64_t need = 0;
        levelsFit(int(w), int(h), depth, levels, std::uint64_t(surfaces) * faces,
                  layout.bytesPerPixel, SIZE_MAX, need);
        *sizeOnly = kPvrHeader + std::uint64_t(metaSize) + need;
        return true;
    }
    if (metaSize > PvrCcz::kMaxMetadataBytes || metaSize > n - kPvrHeader) {
        log("PvrCcz '%s': %u bytes of metadata do not fit in %zu bytes", name.c_str(), metaSize,
            n - kPvrHeader);
        return false;
    }
    // Metadata: the orientation block (PVR 3, key 3) says whether rows run upward.
    bool flip = false;
    for (std::size_t at = kPvrHeader, end = kPvrHeader + metaSize; end - at >= 12;) {
        const std::uint32_t fourcc = le32(p + at), key = le32(p + at + 4);
        const std::uint32_t size = le32(p + at + 8);
        at += 12;
        if (size > end - at) break;  // a broken block ends the metadata; it is optional
        if (fourcc == kPvr3Magic && key == 3 && size >= 2) flip = p[at + 1] != 0;
        at += size;
    }
    const std::size_t dataAt = kPvrHeader + metaSize;
    std::uint64_t need = 0;
    if (!levelsFit(int(w), int(h), depth, levels, std::uint64_t(surfaces) * faces,
                   layout.bytesPerPixel, n - dataAt, need)) {
        log("PvrCcz '%s': pixel data is truncated (%zu bytes for %u x %u, %u level(s))",
            name.c_str(), n - dataAt, w, h, levels);
        return false;
    }
    convert(p + dataAt, int(w), int(h), layout, flip, out.rgba, owned, into);
    out.width = int(w);
    out.height = int(h);
    out.premultiplied = (flags & kPvr3Premultiplied) != 0;
    return true;
}

bool decodePvr2(const unsigned char* p, std::size_t n, const std::string& name, PvrCcz::Image& out,
                std::uint64_t* sizeOnly, std::vector<std::uint8_t>* owned,
                const PixelStore::Destination& into) {
    const std::uint32_t h = le32(p + 4), w = le32(p + 8), mips = le32(p + 12);
    const std::uint32_t flags = le32(p + 16), dataSize = le32(p + 20), bitCount = le32(p + 24);
    std::uint32_t surfaces = le32(p + 48);
    const std::uint32_t type = flags & 0xff;

    Layout layout;
    switch (type) {
        case 0x10:
            layout = packedLayout("rgba", 4, 4, 4, 4);
            break;
        case 0x11:
            layout = packedLayout("rgba", 5, 5, 5, 1);
            break;
        case 0x12:
            layout = byteLayout("rgba");
            break;
        case 0x13:
            layout = packedLayout("rgb", 5, 6, 5, 0);
            break;
        case 0x15:
            layout = byteLayout("rgb");
            break;
        case 0x16:
            layout = byteLayout("l");
            break;
        case 0x17:
            layout = byteLayout("la");
            break;
        case 0x1A:
            layout = byteLayout("bgra");
            break;
        case 0x1B:
            layout = byteLayout("a");
            break;
        case 0x0C:
        case 0x0D:
        case 0x18:
        case 0x19:
            log("PvrCcz '%s': compressed GPU format (PVRTC) is not supported", name.c_str());
            return false;
        case 0x20:
        case 0x21:
        case 0x22:
        case 0x23:
        case 0x24:
        case 0x25:
        case 0x26:
            log("PvrCcz '%s': compressed GPU format (DXT) is not supported", name.c_str());
            return false;
        case 0x36:
            log("PvrCcz '%s': compressed GPU format (ETC) is not supported", name.c_str());
            return false;
        default:
            log("PvrCcz '%s': pixel type 0x%02x is not supported", name.c_str(), type);
            return false;
    }
    if (bitCount != std::uint32_t(layout.bytesPerPixel * 8)) {
        log("PvrCcz '%s': bit count %u does not match pixel type 0x%02x", name.c_str(), bitCount,
            type);
        return false;
    }
    if (!checkSide(w, h, name)) return false;
    if (surfaces == 0) surfaces = 1;  // older writers leave the count at 0 for one surface
    if (mips >= maxLevels(int(w), int(h)) || surfaces > 65536) {
        log("PvrCcz '%s': counts do not fit (surfaces %u, mip levels %u)", name.c_str(), surfaces,
            mips + 1);
        return false;
    }
    if (!sizeOnly && dataSize > n - kPvrHeader) {
        log("PvrCcz '%s': data size %u is more than the %zu bytes present", name.c_str(), dataSize,
            n - kPvrHeader);
        return false;
    }
    std::uint64_t need = 0;
    if (!levelsFit(int(w), int(h), 1, mips + 1, surfaces, layout.bytesPerPixel, dataSize, need)) {
        log("PvrCcz '%s': data size %u is too small for %u x %u, %u level(s)", name.c_str(),
            dataSize, w, h, mips + 1);
        return false;
    }
    if (sizeOnly) {
        *sizeOnly = kPvrHeader + need;
        return true;
    }
    convert(p + kPvrHeader, int(w), int(h), layout, (flags & kPvr2Flipped) != 0, out.rgba, owned,
            into);
    out.width = int(w);
    out.height = int(h);
    out.premultiplied = false;
    return true;
}

bool isPvr3(const unsigned char* p, std::size_t n) {
    return n >= 4 && le32(p) == kPvr3Magic;
}
bool isPvr2(const unsigned char* p, std::size_t n) {
    return n >= 48 && le32(p) == kPvrHeader && std::memcmp(p + 44, "PVR!", 4) == 0;
}

// Decodes a whole PVR file; with `sizeOnly`, reads only its header (see decodePvr3). p may lie in
// `owned`, which the picture may then take over.
bool decodePvr(const unsigned char* p, std::size_t n, const std::string& name, PvrCcz::Image& out,
               std::uint64_t* sizeOnly = nullptr, std::vector<std::uint8_t>* owned = nullptr,
               const PixelStore::Destination& into = nullptr) {
    if (n < kPvrHeader) {
        log("PvrCcz '%s': PVR header is truncated (%zu of %zu bytes)", name.c_str(), n, kPvrHeader);
        return false;
    }
    if (isPvr3(p, n)) return decodePvr3(p, n, name, out, sizeOnly, owned, into);
    if (isPvr2(p, n)) return decodePvr2(p, n, name, out, sizeOnly, owned, into);
    log("PvrCcz '%s': not a PVR texture (unknown header)", name.c_str());
    return false;
}

}  // namespace

// How inflateInPlace ended.
enum class InPlace { NotTaken, Decoded, Failed };

// A PVR 3 file of RGBA8888 rows from the top and nothing else (one level, face and surface) is
// inflated whole, header first, into the memory `into` lends (asked for the whole length), and its
// pixels then moved up over the header in place: the picture touches no other buffer. NotTaken
// when the file is of another kind, the memory is not lent whole or the stream does not inflate
// cleanly: the caller then decodes it the usual way, which names any fault.
InPlace inflateInPlace(const unsigned char* in, std::size_t inLen, std::uint32_t length,
                       const std::string& name, PvrCcz::Image& out,
                       const PixelStore::Destination& into) {
    constexpr std::uint64_t kRgba8888 = 0x0808080861626772ull;
    constexpr std::size_t kHeadLook = kPvrHeader + 4096;  // the header and a short metadata block
    // The header through zlib: a few kilobytes at most.
    std::vector<std::uint8_t> head(std::min<std::size_t>(length, kHeadLook));
    if (inLen > UINT_MAX) return InPlace::NotTaken;
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK) return InPlace::NotTaken;
    zs.next_in = const_cast<Bytef*>(in);
    zs.avail_in = uInt(inLen);
    zs.next_out = head.data();
    zs.avail_out = uInt(head.size());
    inflate(&zs, Z_NO_FLUSH);
    const bool whole = zs.avail_out == 0;
    inflateEnd(&zs);
    if (!whole) return InPlace::NotTaken;
    const unsigned char* p = head.data();
    if (!isPvr3(p, head.size()) || le64(p + 8) != kRgba8888) return InPlace::NotTaken;
    const std::uint32_t channelType = le32(p + 20), h = le32(p + 24), w = le32(p + 28);
    const std::uint32_t metaSize = le32(p + 48);
    if ((channelType != 0 && channelType != 2) || le32(p + 32) != 1 || le32(p + 36) != 1 ||
        le32(p + 40) != 1 || le32(p + 44) != 1 || metaSize > head.size() - kPvrHeader)
        return InPlace::NotTaken;
    if (w == 0 || h == 0 || w > std::uint32_t(Texture::kMaxSide) ||
        h > std::uint32_t(Texture::kMaxSide) ||
        std::uint64_t(w) * h > std::uint64_t(Texture::kMaxPixels))
        return InPlace::NotTaken;
    const std::size_t dataAt = kPvrHeader + metaSize;
    if (length != dataAt + std::size_t(w) * h * 4) return InPlace::NotTaken;
    // A short stream cannot give that much: it is not worth the memory (the caller says why).
    if (inLen <= (SIZE_MAX - (std::size_t{64} << 10)) / kDeflateMaxRatio &&
        inLen * kDeflateMaxRatio + (std::size_t{64} << 10) < length)
        return InPlace::NotTaken;
    for (std::size_t at = kPvrHeader, end = dataAt; end - at >= 12;) {
        const std::uint32_t fourcc = le32(p + at), key = le32(p + at + 4);
        const std::uint32_t size = le32(p + at + 8);
        at += 12;
        if (size > end - at) break;
        if (fourcc == kPvr3Magic && key == 3 && size >= 2 && p[at + 1] != 0)
            return InPlace::NotTaken;  // rows run upward: not movable in place
        at += size;
    }
    PixelStore::Span span;
    span.bytes = length;
    if (!into(int(w), int(h), span) || span.bytes < length ||
        std::size_t(span.pitch) != std::size_t(w) * 4)
        return InPlace::NotTaken;
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    if (!d) return InPlace::NotTaken;
    std::size_t used = 0, given = 0;
    const libdeflate_result rc =
        libdeflate_zlib_decompress_ex(d, in, inLen, span.pixels, length, &used, &given);
    libdeflate_free_decompressor(d);
    if (rc != LIBDEFLATE_SUCCESS || given != length) return InPlace::NotTaken;
    // The rows move up over the header (each row's source lies ahead of where it goes).
    return decodePvr(span.pixels, length, name, out, nullptr, nullptr, into) ? InPlace::Decoded
                                                                             : InPlace::Failed;
}

bool PvrCcz::looksLikePvr(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n >= 4 && (std::memcmp(p, "CCZ!", 4) == 0 || std::memcmp(p, "CCZp", 4) == 0)) return true;
    return isPvr3(p, n) || isPvr2(p, n);
}

bool PvrCcz::decode(const std::string& bytes, const std::string& name, Image& out,
                    const PixelStore::Destination& into) {
    out = Image();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    bool ok;
    if (n >= 4 && std::memcmp(p, "CCZp", 4) == 0) {
        log("PvrCcz '%s': encrypted CCZ (CCZp) is not supported", name.c_str());
        return false;
    }
    if (n >= 4 && std::memcmp(p, "CCZ!", 4) == 0) {
        if (n < kCczHeader) {
            log("PvrCcz '%s': CCZ header is truncated (%zu of %zu bytes)", name.c_str(), n,
                kCczHeader);
            return false;
        }
        const std::uint16_t type = be16(p + 4), version = be16(p + 6);
        const std::uint32_t length = be32(p + 12);
        if (type != 0) {
            log("PvrCcz '%s': CCZ compression type %u is not supported (only zlib)", name.c_str(),
                type);
            return false;
        }
        if (version > 2) {
            log("PvrCcz '%s': CCZ version %u is not supported", name.c_str(), version);
            return false;
        }
        if (length > kMaxInflatedBytes) {
            log("PvrCcz '%s': inflated length %u is over the cap of %zu bytes", name.c_str(),
                length, kMaxInflatedBytes);
            return false;
        }
        if (length < kPvrHeader) {
            log("PvrCcz '%s': inflated length %u is too small for a PVR header", name.c_str(),
                length);
            return false;
        }
        // The PVR header tells how many bytes the picture needs: a longer stream is refused
        // before it is inflated.
        auto honest = [&](const std::vector<std::uint8_t>& head) {
            std::uint64_t need = 0;
            Image unused;
            if (!decodePvr(head.data(), head.size(), name, unused, &need)) return false;
            if (length > need) {
                log("PvrCcz '%s': stream of %u bytes is longer than the %llu its header needs",
                    name.c_str(), length, static_cast<unsigned long long>(need));
                return false;
            }
            return true;
        };
        if (into) {
            const InPlace done =
                inflateInPlace(p + kCczHeader, n - kCczHeader, length, name, out, into);
            if (done == InPlace::Decoded) return true;
            if (done == InPlace::Failed) {
                out = Image();
                return false;
            }
        }
        std::vector<std::uint8_t> pvr;
        if (!inflateExact(p + kCczHeader, n - kCczHeader, length, name, pvr, kPvrHeader, honest))
            return false;
        ok = decodePvr(pvr.data(), pvr.size(), name, out, nullptr, &pvr, into);
    } else {
        ok = decodePvr(p, n, name, out, nullptr, nullptr, into);
    }
    if (!ok) out = Image();
    return ok;
}

Texture* PvrCcz::decodeTexture(const std::string& bytes, const std::string& name) {
    Image img;
    if (!decode(bytes, name, img)) return nullptr;
    return Texture::createWithRgba(img.width, img.height, std::move(img.rgba), img.premultiplied,
                                   name);
}

std::string PvrCcz::wrapCcz(const std::string& pvr) {
    uLongf bound = compressBound(uLong(pvr.size()));
    std::string z(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&z[0]), &bound,
                  reinterpret_cast<const Bytef*>(pvr.data()), uLong(pvr.size()),
                  kZlibLevel) != Z_OK) {
        log("PvrCcz: zlib could not compress %zu bytes", pvr.size());
        return std::string();
    }
    z.resize(bound);
    std::string out("CCZ!");
    out.push_back(0);  // compression type: zlib
    out.push_back(0);
    out.push_back(0);  // version 2
    out.push_back(2);
    putBe32(out, 0);  // reserved
    putBe32(out, std::uint32_t(pvr.size()));
    out += z;
    return out;
}

std::string PvrCcz::encodeRgba8888(int w, int h, const std::uint8_t* rgba) {
    if (!rgba || w <= 0 || h <= 0 || w > Texture::kMaxSide || h > Texture::kMaxSide) {
        log("PvrCcz: cannot encode %d x %d pixels%s", w, h, rgba ? "" : " (no data)");
        return std::string();
    }
    std::string pvr;
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
    pvr.reserve(kPvrHeader + bytes);
    putLe32(pvr, kPvr3Magic);
    putLe32(pvr, 0);  // flags: straight alpha
    putLe32(pvr, std::uint32_t(kPvr3Rgba8888 & 0xffffffffu));
    putLe32(pvr, std::uint32_t(kPvr3Rgba8888 >> 32));
    putLe32(pvr, 0);  // colour space: linear
    putLe32(pvr, 0);  // channel type: unsigned byte, normalised
    putLe32(pvr, std::uint32_t(h));
    putLe32(pvr, std::uint32_t(w));
    putLe32(pvr, 1);  // depth
    putLe32(pvr, 1);  // surfaces
    putLe32(pvr, 1);  // faces
    putLe32(pvr, 1);  // mip levels, the top one only
    putLe32(pvr, 0);  // metadata size
    pvr.append(reinterpret_cast<const char*>(rgba), bytes);
    return wrapCcz(pvr);
}

bool PvrCcz::writeRgba8888(const std::string& path, int w, int h, const std::uint8_t* rgba) {
    const std::string bytes = encodeRgba8888(w, h, rgba);
    if (bytes.empty()) {
        log("PvrCcz '%s': nothing written", path.c_str());
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        log("PvrCcz '%s': cannot open for writing: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        log("PvrCcz '%s': write failed", path.c_str());
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
