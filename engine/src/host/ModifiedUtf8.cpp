#include "engine/host/ModifiedUtf8.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Appends one UTF-16 unit as JNI writes it: NUL as C0 80, everything else in 1 to 3 bytes.
void appendModifiedUnit(std::string& out, char32_t unit) {
    if (unit == 0) {
        out += static_cast<char>(0xC0);
        out += static_cast<char>(0x80);
    } else {
        appendUtf8(out, unit);
    }
}

// Decodes one character of well-formed UTF-8 at s[i], following the Unicode table of valid byte
// sequences. On an ill-formed sequence it returns U+FFFD and consumes its maximal valid prefix
// (at least one byte), so one bad sequence gives one replacement character.
char32_t decodeUtf8(const std::string& s, std::size_t& i, bool& ok) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    char32_t cp;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // no overlong forms
        if (b0 == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
    } else {
        ++i;
        ok = false;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 1; n < len; ++n, ++k) {
        unsigned char b = k < s.size() ? byte(k) : 0;
        bool fits = k < s.size() && (n == 1 ? (b >= lo && b <= hi) : isContinuation(b));
        if (!fits) {
            i = k;
            ok = false;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i = k;
    return cp;
}

}  // namespace

std::string ModifiedUtf8::fromUtf8(const std::string& utf8, bool* valid) {
    std::string out;
    out.reserve(utf8.size() + 8);
    bool ok = true;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decodeUtf8(utf8, i, ok);
        if (cp >= 0x10000) {
            char32_t v = cp - 0x10000;
            appendModifiedUnit(out, 0xD800 + (v >> 10));
            appendModifiedUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendModifiedUnit(out, cp);
        }
    }
    if (valid) *valid = ok;
    return out;
}

std::string ModifiedUtf8::toUtf8(const std::string& modified, bool* valid) {
    std::string out;
    out.reserve(modified.size());
    bool ok = true;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(modified[k]); };
    // Reads one UTF-16 unit in modified form at i: 1, 2 or 3 bytes. Returns -1 when the bytes there
    // are not such a unit (and leaves i alone).
    auto readUnit = [&](std::size_t& i) -> long {
        unsigned char b0 = byte(i);
        if (b0 < 0x80) {
            ++i;
            return b0;
        }
        if (b0 == 0xC0 && i + 1 < modified.size() && byte(i + 1) == 0x80) {
            i += 2;
            return 0;
        }
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < modified.size() && isContinuation(byte(i + 1))) {
            long u = ((b0 & 0x1F) << 6) | (byte(i + 1) & 0x3F);
            i += 2;
            return u;
        }
        if (b0 >= 0xE0 && b0 <= 0xEF && i + 2 < modified.size() && isContinuation(byte(i + 1)) &&
            isContinuation(byte(i + 2))) {
            long u = ((b0 & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
            if (u < 0x800) return -1;  // overlong
            i += 3;
            return u;
        }
        return -1;
    };
    for (std::size_t i = 0; i < modified.size();) {
        long u = readUnit(i);
        if (u < 0) {
            // Not a modified form: a standard four-byte character passes, anything else is
            // replaced (decodeUtf8 consumes the bad part).
            char32_t cp = decodeUtf8(modified, i, ok);
            appendUtf8(out, cp);
            continue;
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            std::size_t j = i;
            long low = j < modified.size() ? readUnit(j) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i = j;
            } else {
                appendUtf8(out, kReplacement);
                ok = false;
            }
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
            ok = false;
        } else {
            appendUtf8(out, static_cast<char32_t>(u));
        }
    }
    if (valid) *valid = ok;
    return out;
}

}  // namespace engine
