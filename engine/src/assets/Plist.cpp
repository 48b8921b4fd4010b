#include "engine/assets/Plist.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BinaryPlist.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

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

// The text libplist's own writer gives for one node, for the values that its getters cannot
// hand over whole (dates outside the 32-bit seconds range, unsigned integers of 2^63 and above).
std::string nodeXml(plist_t node) {
    PlistHandle wrap;
    wrap.p = plist_new_array();
    plist_array_append_item(wrap.p, plist_copy(node));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(wrap.p, &xml, &length);
    std::string out = xml ? std::string(xml, length) : std::string();
    if (xml) plist_to_xml_free(xml);
    return out;
}

// The text between <tag> and </tag> in xml, or "".
std::string elementText(const std::string& xml, const std::string& tag) {
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    std::size_t a = xml.find(open);
    if (a == std::string::npos) return "";
    a += open.size();
    std::size_t b = xml.find(close, a);
    return b == std::string::npos ? "" : xml.substr(a, b - a);
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// The civil date of a day count from 1970-01-01.
void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = std::int64_t(yoe) + era * 400 + (m <= 2);
}

// Parses "[-]YYYY-MM-DDTHH:MM:SSZ" into seconds since 2001; false when it is not that form.
bool parseIsoDate(const std::string& t, double& seconds) {
    long long y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, se = 0;
    char z = 0;
    if (std::sscanf(t.c_str(), "%lld-%2u-%2uT%2u:%2u:%2u%c", &y, &mo, &d, &h, &mi, &se, &z) != 7 ||
        z != 'Z' || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 60)
        return false;
    const double unixSeconds =
        double(daysFromCivil(y, mo, d)) * 86400.0 + h * 3600.0 + mi * 60.0 + se;
    seconds = PlistValue::unixToPlistDate(unixSeconds);
    return true;
}

// How a string read from XML gets back the NUL characters that libplist cannot keep: the reader
// stands a character the file does not use in for each reference to NUL, and puts NUL back.
struct NulMark {
    std::string utf8;  // empty when the file refers to no NUL
    std::string restore(std::string s) const {
        if (utf8.empty()) return s;
        for (std::size_t at = s.find(utf8); at != std::string::npos; at = s.find(utf8, at + 1))
            s.replace(at, utf8.size(), 1, '\0');
        return s;
    }
};

// Converts a libplist node; false (with why) when the tree is too deep or a value has no exact
// form. key names the nearest dict key for the reason.
bool convert(plist_t node, int depth, const std::string& key, const NulMark& nul, PlistValue& out,
             std::string& why) {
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
                char* name = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, it, &name, &item);
                if (!item) {
                    std::free(name);
                    break;
                }
                const std::string k = nul.restore(name ? name : "");
                std::free(name);
                PlistValue v;
                if (!convert(item, depth + 1, k, nul, v, why)) {
                    std::free(it);
                    return false;
                }
                out.set(k, std::move(v));
            }
            std::free(it);
            return true;
        }
        case PLIST_ARRAY: {
            out = PlistValue::array();
            uint32_t n = plist_array_get_size(node);
            for (uint32_t k = 0; k < n; ++k) {
                PlistValue v;
                if (!convert(plist_array_get_item(node, k), depth + 1, key, nul, v, why))
                    return false;
                out.push(std::move(v));
            }
            return true;
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            uint64_t len = 0;
            const char* p = plist_get_string_ptr(node, &len);
            out = PlistValue::string(
                nul.restore(p ? std::string(p, static_cast<std::size_t>(len)) : ""));
            return true;
        }
        case PLIST_UINT:
        case PLIST_UID: {
            uint64_t u = 0;
            if (plist_get_node_type(node) == PLIST_UINT)
                plist_get_uint_val(node, &u);
            else
                plist_get_uid_val(node, &u);
            // libplist keeps negative integers as their two's complement and does not say which
            // it holds; only its writer tells a negative number from one of 2^63 or more.
            if (u > std::uint64_t(INT64_MAX) &&
                (plist_get_node_type(node) == PLIST_UID ||
                 elementText(nodeXml(node), "integer").compare(0, 1, "-") != 0)) {
                why = "integer out of the 64-bit range at key '" + key + "'";
                return false;
            }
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
            if (sec != INT32_MIN && sec != INT32_MAX) {
                out = PlistValue::date(static_cast<double>(sec) + usec / 1e6);
                return true;
            }
            // Outside the getter's 32-bit range: the date as libplist writes it, to the second.
            double seconds = 0;
            if (!parseIsoDate(elementText(nodeXml(node), "date"), seconds)) {
                why = "date out of range at key '" + key + "'";
                return false;
            }
            out = PlistValue::date(seconds);
            return true;
        }
        default:
            out = PlistValue();
            return true;
    }
}

// The code point of the numeric character reference at s[at] ("&#...;"), or -1 when there is
// none; end is set past it.
long referenceAt(const std::string& s, std::size_t at, std::size_t& end) {
    if (s.compare(at, 2, "&#") != 0) return -1;
    std::size_t i = at + 2;
    const bool hex = i < s.size() && (s[i] == 'x' || s[i] == 'X');
    if (hex) ++i;
    long v = 0;
    std::size_t digits = 0;
    for (; i < s.size() && digits < 12; ++i, ++digits) {
        const char c = s[i];
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0) break;
        v = v * (hex ? 16 : 10) + d;
    }
    if (digits == 0 || i >= s.size() || s[i] != ';') return -1;
    end = i + 1;
    return v;
}

// Replaces every reference to NUL in XML text by a reference to a private-use character the
// text does not otherwise hold, which mark then turns back into NUL. False when the text uses
// every candidate (it is then read as it is, and libplist refuses it).
bool markNulReferences(std::string& xml, NulMark& mark) {
    std::vector<std::size_t> nuls;
    std::vector<long> used;
    for (std::size_t at = xml.find("&#"); at != std::string::npos; at = xml.find("&#", at + 1)) {
        std::size_t end = 0;
        const long cp = referenceAt(xml, at, end);
        if (cp == 0) nuls.push_back(at);
        if (cp > 0) used.push_back(cp);
    }
    if (nuls.empty()) return true;
    for (long cp = 0xE000; cp <= 0xF8FF; ++cp) {
        std::string utf8;
        utf8 += char(0xE0 | (cp >> 12));
        utf8 += char(0x80 | ((cp >> 6) & 0x3F));
        utf8 += char(0x80 | (cp & 0x3F));
        if (xml.find(utf8) != std::string::npos ||
            std::find(used.begin(), used.end(), cp) != used.end())
            continue;
        char ref[16];
        std::snprintf(ref, sizeof ref, "&#x%lX;", cp);
        for (auto it = nuls.rbegin(); it != nuls.rend(); ++it) {
            std::size_t end = 0;
            referenceAt(xml, *it, end);
            xml.replace(*it, end - *it, ref);
        }
        mark.utf8 = utf8;
        return true;
    }
    return false;
}

// Appends text to an XML element's content: markup characters as entities, and the characters
// that XML text cannot carry raw (control characters, CR, which readers turn into LF, and NUL)
// as numeric references, which this reader turns back into the same bytes.
void appendEscaped(std::string& out, const std::string& text) {
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '&') {
            out += "&amp;";
        } else if (ch == '<') {
            out += "&lt;";
        } else if (ch == '>') {
            out += "&gt;";
        } else if ((c < 0x20 && ch != '\t' && ch != '\n') || ch == '\r') {
            char ref[8];
            std::snprintf(ref, sizeof ref, "&#x%X;", unsigned(c));
            out += ref;
        } else {
            out += ch;
        }
    }
}

void appendBase64(std::string& out, const std::string& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16 |
                           unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           unsigned(static_cast<unsigned char>(bytes[i + 2]));
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) v |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

// A date as "YYYY-MM-DDTHH:MM:SSZ", to the whole second below it; dates outside years 1 to 9999
// (and NaN) are written at the nearest end of that range, the widest the text form holds.
std::string isoDate(double secondsSince2001) {
    constexpr double kFirst = -63113904000.0;  // 0001-01-01, in seconds since 2001
    constexpr double kLast = 252423993599.0;   // 9999-12-31T23:59:59
    double s = std::floor(secondsSince2001);
    if (!(s >= kFirst)) s = kFirst;
    if (s > kLast) s = kLast;
    const auto unixSeconds = std::int64_t(s + PlistValue::kUnixToPlistEpoch);
    std::int64_t days = unixSeconds / 86400, rest = unixSeconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", (long long)y, m, d,
                  (long long)(rest / 3600), (long long)(rest / 60 % 60), (long long)(rest % 60));
    return text;
}

// Writes one value at the given indentation; dict keys come sorted, as PlistValue keeps them.
void writeValue(std::string& out, const PlistValue& v, int depth) {
    const std::string indent(std::size_t(depth), '\t');
    auto element = [&](const char* tag, const std::string& body) {
        out += indent + "<" + tag + ">" + body + "</" + tag + ">\n";
    };
    switch (v.type()) {
        case PlistValue::Type::Null:
        case PlistValue::Type::Dict: {
            if (v.size() == 0) {
                out += indent + "<dict/>\n";
                return;
            }
            out += indent + "<dict>\n";
            for (const auto& entry : v.dictItems()) {
                std::string key;
                appendEscaped(key, entry.first);
                out += indent + "\t<key>" + key + "</key>\n";
                writeValue(out, entry.second, depth + 1);
            }
            out += indent + "</dict>\n";
            return;
        }
        case PlistValue::Type::Array:
            if (v.size() == 0) {
                out += indent + "<array/>\n";
                return;
            }
            out += indent + "<array>\n";
            for (const PlistValue& item : v.arrayItems()) writeValue(out, item, depth + 1);
            out += indent + "</array>\n";
            return;
        case PlistValue::Type::String: {
            std::string body;
            appendEscaped(body, v.text());
            element("string", body);
            return;
        }
        case PlistValue::Type::Integer:
            element("integer", std::to_string(v.asInt64()));
            return;
        case PlistValue::Type::Real: {
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", v.asDouble());
            element("real", text);
            return;
        }
        case PlistValue::Type::Bool:
            out += indent + (v.asBool() ? "<true/>\n" : "<false/>\n");
            return;
        case PlistValue::Type::Data: {
            std::string body;
            appendBase64(body, v.data());
            out += indent + "<data>\n" + indent + body + "\n" + indent + "</data>\n";
            return;
        }
        case PlistValue::Type::Date:
            element("date", isoDate(v.asDate()));
            return;
    }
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
    if (bytes.size() >= 8 && bytes.compare(0, 8, "bplist00") == 0) {
        PlistValue out;
        std::string problem = BinaryPlist::read(bytes, out);
        if (!problem.empty()) log("Plist: cannot read '%s': %s", name, problem.c_str());
        return out;
    }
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
    std::string text = bytes;
    NulMark nul;
    markNulReferences(text, nul);
    PlistHandle tree;
    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &tree.p);
    if (!tree.p) {
        log("Plist: cannot read '%s': malformed XML property list", name);
        return PlistValue();
    }
    PlistValue out;
    std::string why;
    if (!convert(tree.p, 1, "", nul, out, why)) {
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
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(out, value, 0);
    out += "</plist>\n";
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
