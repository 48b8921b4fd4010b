/*
 * Reads a binary property list held in memory into a tree of values. The trailer is parsed first,
 * then the graph of objects is walked from the top one, and only then are values built, because
 * conversion relies on the references and total size checked before. Objects refer to each other
 * by index, and the offset table turns an index into a byte position. Each stage returns an empty
 * string on success or the reason for a refusal, and the first reason ends the work.
 */
#include "BinaryPlist.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/assets/Plist.h"

namespace engine {
namespace {

// An object reached more than once is expanded each time it is referenced, so a small file that
// references shared objects can describe an enormous tree; more values than this are refused.
constexpr std::uint64_t kMaxBinaryNodes = std::uint64_t{1} << 21;

// Reads the most significant byte first, so the bytes 01 02 give 258. The caller must have checked
// that the bytes exist, and size must be at most 8, since a longer number would lose its leading
// bytes.
std::uint64_t readBigEndian(const unsigned char* p, unsigned size) {
    std::uint64_t v = 0;
    for (unsigned k = 0; k < size; ++k) v = (v << 8) | p[k];
    return v;
}

// Appends code point cp as UTF-8; lone surrogates are kept as their three-byte form, so a string
// reads back as the file holds it.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits go into the lead byte and the low six into the byte
        // after it.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Borrows the bytes instead of copying them, so the string must outlive the reader. All positions
// are offsets from its start.
class Reader {
  public:
    explicit Reader(const std::string& bytes)
        : b_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

    std::string read(PlistValue& out) {
        std::string problem = parseTrailer();
        if (problem.empty()) problem = checkGraph();
        if (problem.empty()) problem = convert(top_, "", out);
        // A refusal halfway through convert() can leave some values in out, so the partial tree is
        // dropped.
        if (!problem.empty()) out = PlistValue();
        return problem;
    }

  private:
    const std::string kBad = "binary property list has a bad object";
    const std::string kTooMany = "binary property list expands to too many values";

    std::string parseTrailer() {
        // Leaves room for an 8-byte header and the 32-byte trailer, which makes the subtraction
        // below valid.
        if (size_ < 8 + 32) return "binary property list too short";
        const unsigned char* trailer = b_ + size_ - 32;
        offsetSize_ = trailer[6];
        refSize_ = trailer[7];
        count_ = readBigEndian(trailer + 8, 8);
        top_ = readBigEndian(trailer + 16, 8);
        tableAt_ = readBigEndian(trailer + 24, 8);
        const std::uint64_t objectsEnd = size_ - 32;
        // readBigEndian() holds at most 8 bytes, and an offset size of zero would break the
        // division below.
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return "binary property list has a bad trailer";
        // Dividing the room left avoids a product of count and size that could wrap: 100 bytes
        // with 2-byte offsets allow 50 objects. Since objects start after the header and end at
        // the table, the table cannot start below 8.
        if (count_ == 0 || top_ >= count_ || tableAt_ < 8 || tableAt_ > objectsEnd ||
            count_ > (objectsEnd - tableAt_) / offsetSize_)
            return "binary property list has a bad offset table";
        return "";
    }

    // The offset of object k; false when it lies outside the object area.
    bool offsetOf(std::uint64_t k, std::uint64_t& at) const {
        // k must be below count_, or the entry would lie beyond the table; top_ is checked in
        // parseTrailer() and other references in children().
        at = readBigEndian(b_ + tableAt_ + k * offsetSize_, offsetSize_);
        // Vouches for the marker byte alone; the contents need their own check with lengthOf() or
        // fits().
        return at >= 8 && at < tableAt_;
    }

    // The element count of the object at `at` and where its contents start.
    bool lengthOf(std::uint64_t at, std::uint64_t& n, std::uint64_t& p) const {
        n = b_[at] & 0x0F;
        p = at + 1;
        // A low half of 15 means that the count follows as an integer object. The bytes 5F 10 14
        // are a string whose one-byte count is 20, and its contents start three bytes after the
        // marker.
        if (n != 0x0F) return true;
        if (p >= tableAt_ || (b_[p] >> 4) != 0x1) return false;
        unsigned width = 1u << (b_[p] & 0x0F);
        // Tested before the read, so the count itself must end before the offset table.
        if (width > 8 || p + 1 + width > tableAt_) return false;
        n = readBigEndian(b_ + p + 1, width);
        p += 1 + width;
        return true;
    }

    // True when `units` elements of `unit` bytes fit between p and the offset table.
    bool fits(std::uint64_t p, std::uint64_t units, std::uint64_t unit) const {
        // p is tested first because the subtraction is unsigned, and dividing avoids a product
        // that could wrap. The unit must not be zero.
        return p <= tableAt_ && units <= (tableAt_ - p) / unit;
    }

    // True when object k is an ASCII or UTF-16 string without NUL characters.
    bool isKeyText(std::uint64_t k) const {
        std::uint64_t at, n, p;
        if (!offsetOf(k, at) || !lengthOf(at, n, p)) return false;
        unsigned kind = b_[at] >> 4;
        if (kind != 0x5 && kind != 0x6) return false;
        std::uint64_t unit = kind == 0x5 ? 1 : 2;
        // Since keys are checked here during the graph walk, convert() can take a key's text
        // without testing its extent again.
        if (!fits(p, n, unit)) return false;
        for (std::uint64_t i = 0; i < n; ++i) {
            bool nul =
                kind == 0x5 ? b_[p + i] == 0 : (b_[p + 2 * i] == 0 && b_[p + 2 * i + 1] == 0);
            if (nul) return false;
        }
        return true;
    }

    // Finds the references held by object k (none for scalars); "" or the reason it is refused.
    std::string children(std::uint64_t k, std::vector<std::uint64_t>& out) const {
        out.clear();
        std::uint64_t at, n, p;
        if (!offsetOf(k, at)) return kBad;
        unsigned kind = b_[at] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return "";
        if (!lengthOf(at, n, p)) return kBad;
        // Comes before the doubling below, so 2 * n cannot wrap, and it bounds the reserve.
        if (n > kMaxBinaryNodes) return kTooMany;
        // A dict holds all its key references first and then all its values, so three pairs take
        // six references, with key 0 matching reference 3.
        std::uint64_t refs = kind == 0xD ? 2 * n : n;
        if (!fits(p, refs, refSize_)) return kBad;
        out.reserve(static_cast<std::size_t>(refs));
        for (std::uint64_t r = 0; r < refs; ++r) {
            std::uint64_t ref = readBigEndian(b_ + p + r * refSize_, refSize_);
            if (ref >= count_) return kBad;
            if (kind == 0xD && r < n && !isKeyText(ref))
                return "binary property list has a dict key that is not plain text";
            out.push_back(ref);
        }
        return "";
    }

    // Iterative depth-first walk, remembering each object's expanded node count. Only objects
    // reached are remembered, and no more than kMaxBinaryNodes of them.
    std::string checkGraph() const {
        // An entry that is not done belongs to an object still on the stack, so meeting it again
        // means a cycle. A done entry is a shared object, whose count is reused without another
        // walk.
        struct Info {
            bool done = false;
            std::uint64_t nodes = 0;
        };
        std::unordered_map<std::uint64_t, Info> seen;
        struct Frame {
            std::uint64_t object;
            std::vector<std::uint64_t> kids;
            std::size_t next = 0;
        };
        std::vector<Frame> stack;
        stack.push_back({top_, {}, 0});
        std::string problem = children(top_, stack.back().kids);
        if (!problem.empty()) return problem;
        seen[top_];
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < f.kids.size()) {
                // f points into the stack and is no longer valid after the push_back below, so the
                // index is advanced and the kid copied out first.
                std::uint64_t kid = f.kids[f.next++];
                auto it = seen.find(kid);
                if (it != seen.end()) {
                    if (!it->second.done) return "binary property list refers to itself";
                    continue;
                }
                if (stack.size() >= static_cast<std::size_t>(Plist::kMaxDepth))
                    return "nested deeper than " + std::to_string(Plist::kMaxDepth);
                if (seen.size() >= kMaxBinaryNodes) return kTooMany;
                seen[kid];
                stack.push_back({kid, {}, 0});
                problem = children(kid, stack.back().kids);
                if (!problem.empty()) return problem;
                continue;
            }
            // All kids are done by now, so their counts are final. The object counts as one plus
            // its kids, once per reference: an array that lists the same 10-value object twice
            // counts 21.
            Info info;
            info.done = true;
            info.nodes = 1;
            for (std::uint64_t kid : f.kids) {
                info.nodes += seen[kid].nodes;
                // Checked after each addition, so the sum stays close to the limit and cannot
                // wrap.
                if (info.nodes > kMaxBinaryNodes) return kTooMany;
            }
            seen[f.object] = info;
            stack.pop_back();
        }
        return "";
    }

    // The text of a string object, as UTF-8 with every character the file holds.
    std::string text(unsigned kind, std::uint64_t n, std::uint64_t p) const {
        if (kind == 0x5) return std::string(reinterpret_cast<const char*>(b_ + p), n);
        std::string out;
        for (std::uint64_t i = 0; i < n; ++i) {
            std::uint32_t u = std::uint32_t(readBigEndian(b_ + p + 2 * i, 2));
            // The pair D83D DE00 joins into 1F600. The i + 1 < n test keeps the look-ahead inside
            // the string, and a unit without its partner goes on alone.
            if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
                std::uint32_t low = std::uint32_t(readBigEndian(b_ + p + 2 * i + 2, 2));
                if (low >= 0xDC00 && low < 0xE000) {
                    u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
            appendUtf8(out, u);
        }
        return out;
    }

    // Converts object k (the graph is known to be sound); key names the nearest dict key for
    // the reason of a refusal.
    std::string convert(std::uint64_t k, const std::string& key, PlistValue& out) const {
        std::uint64_t at, n, p;
        if (!offsetOf(k, at)) return kBad;
        const unsigned marker = b_[at];
        const unsigned kind = marker >> 4;
        switch (kind) {
            case 0x0:
                // 08 is false and 09 is true; any other marker of this kind gives a default value.
                if (marker == 0x08 || marker == 0x09) {
                    out = PlistValue::boolean(marker == 0x09);
                } else {
                    out = PlistValue();
                }
                return "";
            case 0x1: {
                const unsigned width = 1u << (marker & 0x0F);
                // The marker can ask for as many as 32768 bytes, so the width is limited before
                // anything is read.
                if (width > 16 || !fits(at + 1, width, 1)) return kBad;
                if (width == 16) {
                    // 128-bit: the high half is the sign extension of an int64, or zero for
                    // an unsigned value; anything else has no exact form.
                    const std::uint64_t high = readBigEndian(b_ + at + 1, 8);
                    const std::uint64_t low = readBigEndian(b_ + at + 9, 8);
                    const bool negative = (low >> 63) != 0;
                    // Minus one has all bits set in both halves and passes. An unsigned 2^63 has a
                    // zero high half but the top bit of the low half set, and is refused because
                    // it does not fit a signed 64-bit integer.
                    if ((negative && high != ~std::uint64_t{0}) || (!negative && high != 0))
                        return "integer out of the 64-bit range at key '" + key + "'";
                    out = PlistValue::integer(std::int64_t(low));
                    return "";
                }
                // Widths up to 4 bytes are unsigned; 8 bytes are signed.
                out = PlistValue::integer(std::int64_t(readBigEndian(b_ + at + 1, width)));
                return "";
            }
            case 0x2:
            case 0x3: {
                const unsigned width = kind == 0x3 ? 8 : 1u << (marker & 0x0F);
                // A date has the single form 33 with 8 bytes, while a real may take 4 or 8.
                if ((kind == 0x3 && marker != 0x33) || (width != 4 && width != 8) ||
                    !fits(at + 1, width, 1))
                    return kBad;
                const std::uint64_t raw = readBigEndian(b_ + at + 1, width);
                double d;
                if (width == 4) {
                    float f;
                    const std::uint32_t r32 = std::uint32_t(raw);
                    // Copies the bit pattern, so 3F800000 becomes 1.0; a cast would convert the
                    // integer's value instead.
                    std::memcpy(&f, &r32, 4);
                    d = f;
                } else {
                    std::memcpy(&d, &raw, 8);
                }
                out = kind == 0x3 ? PlistValue::date(d) : PlistValue::real(d);
                return "";
            }
            case 0x4:
            case 0x5:
            case 0x6: {
                // The count is in two-byte units for kind 6 and in bytes for the other two.
                if (!lengthOf(at, n, p) || !fits(p, n, kind == 0x6 ? 2 : 1)) return kBad;
                if (kind == 0x4) {
                    out = PlistValue::data(std::string(reinterpret_cast<const char*>(b_ + p), n));
                } else {
                    out = PlistValue::string(text(kind, n, p));
                }
                return "";
            }
            case 0x8: {
                // The low half stores the width less one, so marker 80 is followed by one byte and
                // 83 by four.
                const unsigned width = (marker & 0x0F) + 1;
                if (width > 8 || !fits(at + 1, width, 1)) return kBad;
                out = PlistValue::integer(std::int64_t(readBigEndian(b_ + at + 1, width)));
                return "";
            }
            case 0xA:
            case 0xC:
            case 0xD: {
                std::vector<std::uint64_t> refs;
                // Runs the same checks as the graph walk again, so the references are below count_
                // and, for a dict, even in number.
                std::string problem = children(k, refs);
                if (!problem.empty()) return problem;
                if (kind == 0xD) {
                    out = PlistValue::dict();
                    const std::size_t half = refs.size() / 2;
                    for (std::size_t i = 0; i < half; ++i) {
                        std::uint64_t kat, kn, kp;
                        if (!offsetOf(refs[i], kat) || !lengthOf(kat, kn, kp)) return kBad;
                        const std::string name = text(b_[kat] >> 4, kn, kp);
                        PlistValue v;
                        // The key's name goes down with its value, so a refusal deep inside names
                        // the nearest dict key; array elements pass on the key of their array. A
                        // shared object is converted again at each reference, which is why
                        // checkGraph() limits the expanded count.
                        problem = convert(refs[half + i], name, v);
                        if (!problem.empty()) return problem;
                        out.set(name, std::move(v));
                    }
                } else {
                    out = PlistValue::array();
                    for (std::uint64_t r : refs) {
                        PlistValue v;
                        problem = convert(r, key, v);
                        if (!problem.empty()) return problem;
                        out.push(std::move(v));
                    }
                }
                return "";
            }
            default:
                // children() reports no references for an unknown kind, so such an object passes
                // the graph walk and is refused here.
                return kBad;
        }
    }

    const unsigned char* b_;
    std::size_t size_;
    unsigned offsetSize_ = 0, refSize_ = 0;
    // tableAt_ is also the end of the object area, the limit that the extent checks compare
    // against.
    std::uint64_t count_ = 0, top_ = 0, tableAt_ = 0;
};

}  // namespace

// Returns an empty string on success; otherwise the reason, with out reset to a default value.
std::string BinaryPlist::read(const std::string& bytes, PlistValue& out) {
    return Reader(bytes).read(out);
}

}  // namespace engine
