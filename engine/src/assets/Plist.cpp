#include "engine/assets/Plist.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// libplist expands an object each time it is referenced, so a small binary list that references
// shared objects can describe an enormous tree; more nodes than this are refused.
constexpr std::uint64_t kMaxBinaryNodes = std::uint64_t{1} << 21;

// Owns one libplist tree.
struct PlistHandle {
    plist_t p = nullptr;
    ~PlistHandle() {
        if (p) plist_free(p);
    }
};

// The deepest nesting of dict and array elements in XML text, found lexically. libplist parses
// deep XML recursively and overflows the stack, so depth is checked before it sees the text.
// Comments are skipped; element names inside CDATA would only make the estimate larger.
int xmlNestingDepth(const std::string& s) {
    int depth = 0, deepest = 0;
    std::size_t i = 0, n = s.size();
    while (i < n) {
        std::size_t lt = s.find('<', i);
        if (lt == std::string::npos) break;
        if (s.compare(lt, 4, "<!--") == 0) {
            std::size_t end = s.find("-->", lt + 4);
            if (end == std::string::npos) break;
            i = end + 3;
            continue;
        }
        bool closing = lt + 1 < n && s[lt + 1] == '/';
        std::size_t nameStart = lt + (closing ? 2 : 1);
        std::size_t nameEnd = nameStart;
        while (nameEnd < n && ((s[nameEnd] >= 'a' && s[nameEnd] <= 'z'))) ++nameEnd;
        std::string name = s.substr(nameStart, nameEnd - nameStart);
        std::size_t gt = s.find('>', nameEnd);
        if (gt == std::string::npos) break;
        if (name == "dict" || name == "array") {
            bool selfClosed = s[gt - 1] == '/';
            if (closing) {
                if (depth > 0) --depth;
            } else if (!selfClosed) {
                if (++depth > deepest) deepest = depth;
            }
        }
        i = gt + 1;
    }
    return deepest;
}

std::uint64_t readBigEndian(const unsigned char* p, unsigned size) {
    std::uint64_t v = 0;
    for (unsigned k = 0; k < size; ++k) v = (v << 8) | p[k];
    return v;
}

// Checks the object graph of a binary property list before libplist reads it: references in
// range, no cycles, nesting at most kMaxDepth, at most kMaxBinaryNodes nodes once expanded, and
// dict keys that are text without NUL characters (libplist asserts on those).
// Returns "" when the shape is acceptable, else the reason.
std::string binaryShapeProblem(const std::string& bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 8 + 32) return "binary property list too short";
    const unsigned char* trailer = b + size - 32;
    unsigned offsetSize = trailer[6], refSize = trailer[7];
    std::uint64_t count = readBigEndian(trailer + 8, 8);
    std::uint64_t top = readBigEndian(trailer + 16, 8);
    std::uint64_t tableAt = readBigEndian(trailer + 24, 8);
    const std::uint64_t objectsEnd = size - 32;
    if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8)
        return "binary property list has a bad trailer";
    if (count == 0 || top >= count || tableAt < 8 || tableAt > objectsEnd ||
        count > (objectsEnd - tableAt) / offsetSize)
        return "binary property list has a bad offset table";
    const std::string bad = "binary property list has a bad object";
    const std::string tooMany = "binary property list expands to too many values";

    // The offset of object k; false when it lies outside the object area.
    auto offsetOf = [&](std::uint64_t k, std::uint64_t& at) {
        at = readBigEndian(b + tableAt + k * offsetSize, offsetSize);
        return at >= 8 && at < tableAt;
    };
    // The element count of the object at `at` and where its contents start.
    auto lengthOf = [&](std::uint64_t at, std::uint64_t& n, std::uint64_t& p) {
        n = b[at] & 0x0F;
        p = at + 1;
        if (n != 0x0F) return true;
        if (p >= tableAt || (b[p] >> 4) != 0x1) return false;
        unsigned width = 1u << (b[p] & 0x0F);
        if (width > 8 || p + 1 + width > tableAt) return false;
        n = readBigEndian(b + p + 1, width);
        p += 1 + width;
        return true;
    };
    // True when object k is an ASCII or UTF-16 string without NUL characters.
    auto isKeyText = [&](std::uint64_t k) {
        std::uint64_t at, n, p;
        if (!offsetOf(k, at) || !lengthOf(at, n, p)) return false;
        unsigned kind = b[at] >> 4;
        if (kind != 0x5 && kind != 0x6) return false;
        std::uint64_t unit = kind == 0x5 ? 1 : 2;
        if (n > (tableAt - p) / unit) return false;
        for (std::uint64_t i = 0; i < n; ++i) {
            bool nul = kind == 0x5 ? b[p + i] == 0 : (b[p + 2 * i] == 0 && b[p + 2 * i + 1] == 0);
            if (nul) return false;
        }
        return true;
    };
    // Finds the references held by object k (none for scalars); "" or the reason it is refused.
    auto children = [&](std::uint64_t k, std::vector<std::uint64_t>& out) -> std::string {
        out.clear();
        std::uint64_t at, n, p;
        if (!offsetOf(k, at)) return bad;
        unsigned kind = b[at] >> 4;
        if (kind != 0xA && kind != 0xC && kind != 0xD) return "";
        if (!lengthOf(at, n, p)) return bad;
        if (n > kMaxBinaryNodes) return tooMany;
        std::uint64_t refs = kind == 0xD ? 2 * n : n;
        if (refs > (tableAt - p) / refSize) return bad;
        out.reserve(static_cast<std::size_t>(refs));
        for (std::uint64_t r = 0; r < refs; ++r) {
            std::uint64_t ref = readBigEndian(b + p + r * refSize, refSize);
            if (ref >= count) return bad;
            if (kind == 0xD && r < n && !isKeyText(ref))
                return "binary property list has a dict key that is not plain text";
            out.push_back(ref);
        }
        return "";
    };

    // Iterative depth-first walk, remembering each object's depth and expanded node count. Only
    // objects reached are remembered, and no more than kMaxBinaryNodes of them.
    struct Info {
        bool done = false;
        std::uint32_t depth = 0;
        std::uint64_t nodes = 0;
    };
    std::unordered_map<std::uint64_t, Info> seen;
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> kids;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    stack.push_back({top, {}, 0});
    std::string problem = children(top, stack.back().kids);
    if (!problem.empty()) return problem;
    seen[top];
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.kids.size()) {
            std::uint64_t kid = f.kids[f.next++];
            auto it = seen.find(kid);
            if (it != seen.end()) {
                if (!it->second.done) return "binary property list refers to itself";
                continue;
            }
            if (stack.size() >= static_cast<std::size_t>(Plist::kMaxDepth))
                return "nested deeper than " + std::to_string(Plist::kMaxDepth);
            if (seen.size() >= kMaxBinaryNodes) return tooMany;
            seen[kid];
            stack.push_back({kid, {}, 0});
            problem = children(kid, stack.back().kids);
            if (!problem.empty()) return problem;
            continue;
        }
        Info info;
        info.done = true;
        info.depth = 1;
        info.nodes = 1;
        for (std::uint64_t kid : f.kids) {
            const Info& k = seen[kid];
            info.depth = std::max(info.depth, k.depth + 1);
            info.nodes += k.nodes;
            if (info.nodes > kMaxBinaryNodes) return tooMany;
        }
        seen[f.object] = info;
        stack.pop_back();
    }
    return "";
}

// Converts a libplist node; false (with why) when the tree is too deep.
bool convert(plist_t node, int depth, PlistValue& out, std::string& why) {
    if (depth > Plist::kMaxDepth) {
        why = "nested deeper than " + std::to_string(Plist::kMaxDepth);
        return false;
    }
    switch (plist_get_node_type(node)) {
        case PLIST_DICT: {
            out = PlistValue::dict();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                PlistValue v;
                bool ok = convert(item, depth + 1, v, why);
                if (ok) out.set(key ? key : "", std::move(v));
                std::free(key);
                if (!ok) {
                    std::free(it);
                    return false;
                }
            }
            std::free(it);
            return true;
        }
        case PLIST_ARRAY: {
            out = PlistValue::array();
            uint32_t n = plist_array_get_size(node);
            for (uint32_t k = 0; k < n; ++k) {
                PlistValue v;
                if (!convert(plist_array_get_item(node, k), depth + 1, v, why)) return false;
                out.push(std::move(v));
            }
            return true;
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            uint64_t len = 0;
            const char* p = plist_get_string_ptr(node, &len);
            out = PlistValue::string(p ? std::string(p, static_cast<std::size_t>(len)) : "");
            return true;
        }
        case PLIST_UINT:
        case PLIST_UID: {
            uint64_t u = 0;
            if (plist_get_node_type(node) == PLIST_UINT)
                plist_get_uint_val(node, &u);
            else
                plist_get_uid_val(node, &u);
            // libplist keeps negative integers as their two's complement.
            out = PlistValue::integer(static_cast<std::int64_t>(u));
            return true;
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            out = PlistValue::real(d);
            return true;
        }
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            out = PlistValue::boolean(b != 0);
            return true;
        }
        case PLIST_DATA: {
            uint64_t len = 0;
            const char* p = plist_get_data_ptr(node, &len);
            out = PlistValue::data(p ? std::string(p, static_cast<std::size_t>(len)) : "");
            return true;
        }
        case PLIST_DATE: {
            int32_t sec = 0, usec = 0;
            plist_get_date_val(node, &sec, &usec);
            out = PlistValue::date(static_cast<double>(sec) + usec / 1e6);
            return true;
        }
        default:
            out = PlistValue();
            return true;
    }
}

// Builds a libplist node from a value; dict keys are inserted in sorted order, which libplist
// keeps when it writes.
plist_t build(const PlistValue& v) {
    switch (v.type()) {
        case PlistValue::Type::Null:
        case PlistValue::Type::Dict: {
            plist_t d = plist_new_dict();
            for (const auto& entry : v.dictItems())
                plist_dict_set_item(d, entry.first.c_str(), build(entry.second));
            return d;
        }
        case PlistValue::Type::Array: {
            plist_t a = plist_new_array();
            for (const PlistValue& item : v.arrayItems()) plist_array_append_item(a, build(item));
            return a;
        }
        case PlistValue::Type::String:
            return plist_new_string(v.asString().c_str());
        case PlistValue::Type::Integer:
            return plist_new_uint(static_cast<uint64_t>(v.asInt64()));
        case PlistValue::Type::Real:
            return plist_new_real(v.asDouble());
        case PlistValue::Type::Bool:
            return plist_new_bool(v.asBool() ? 1 : 0);
        case PlistValue::Type::Data:
            return plist_new_data(v.data().data(), v.data().size());
        case PlistValue::Type::Date: {
            double d = std::floor(v.asDate());
            if (!(d >= -2147483648.0)) d = -2147483648.0;  // also catches NaN
            if (d > 2147483647.0) d = 2147483647.0;
            return plist_new_date(static_cast<int32_t>(d), 0);
        }
    }
    return plist_new_dict();
}

}  // namespace

PlistValue Plist::parse(const std::string& bytes, const std::string& nameForLog) {
    const char* name = nameForLog.c_str();
    if (bytes.empty()) {
        log("Plist: cannot read '%s': empty file", name);
        return PlistValue();
    }
    if (bytes.size() > kMaxInputBytes) {
        log("Plist: cannot read '%s': larger than %zu MiB", name, kMaxInputBytes >> 20);
        return PlistValue();
    }
    bool binary = bytes.size() >= 8 && bytes.compare(0, 8, "bplist00") == 0;
    PlistHandle tree;
    if (binary) {
        std::string problem = binaryShapeProblem(bytes);
        if (!problem.empty()) {
            log("Plist: cannot read '%s': %s", name, problem.c_str());
            return PlistValue();
        }
        plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &tree.p);
    } else {
        if (bytes.find('\0') != std::string::npos) {
            log("Plist: cannot read '%s': NUL byte in XML text", name);
            return PlistValue();
        }
        if (bytes.find("<plist") == std::string::npos) {
            log("Plist: cannot read '%s': not a property list (no <plist> element)", name);
            return PlistValue();
        }
        if (xmlNestingDepth(bytes) > kMaxDepth) {
            log("Plist: cannot read '%s': nested deeper than %d", name, kMaxDepth);
            return PlistValue();
        }
        plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &tree.p);
    }
    if (!tree.p) {
        log("Plist: cannot read '%s': malformed %s property list", name, binary ? "binary" : "XML");
        return PlistValue();
    }
    PlistValue out;
    std::string why;
    if (!convert(tree.p, 1, out, why)) {
        log("Plist: cannot read '%s': %s", name, why.c_str());
        return PlistValue();
    }
    return out;
}

PlistValue Plist::readFile(const std::string& fullPath) {
    std::string bytes;
    if (!FileUtils::readWholeFile(fullPath, bytes)) return PlistValue();
    return parse(bytes, fullPath);
}

PlistValue Plist::readAsset(const std::string& name) {
    std::string bytes;
    if (!FileUtils::shared().getFileData(name, bytes)) return PlistValue();
    return parse(bytes, name);
}

std::string Plist::toXml(const PlistValue& value) {
    PlistHandle tree;
    tree.p = build(value);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(tree.p, &xml, &length);
    std::string out = xml ? std::string(xml, length) : std::string();
    if (xml) plist_to_xml_free(xml);
    return out;
}

bool Plist::writeFileAtomically(const std::string& bytes, const std::string& path) {
    // The temporary file sits beside the target so that the rename stays on one file system.
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Plist: cannot write '%s': %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            log("Plist: cannot write '%s': %s", path.c_str(), std::strerror(err));
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data reaches the disk before the rename makes it the file, so a crash leaves either
    // the old file or the complete new one.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        log("Plist: cannot write '%s': %s", path.c_str(), std::strerror(err));
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        log("Plist: cannot write '%s': %s", path.c_str(), std::strerror(err));
        return false;
    }
    return true;
}

bool Plist::writeXmlFile(const PlistValue& value, const std::string& path) {
    return writeFileAtomically(toXml(value), path);
}

}  // namespace engine
