/*
 * Implements a property-list value as a type tag and payload in a reference-counted node that
 * copies share until one of them is changed. Factories build a fresh node. The as... readers
 * convert between scalar types and hand back the caller's default when they cannot, while lookups
 * that miss give a shared null value, so reads can be chained without checks. Changes go through
 * set, push and erase, which get a node of their own from mutableNode before they write.
 */
#include "engine/assets/PlistValue.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {
namespace {

// One object for the whole program, so a failed lookup can return a reference that stays valid.
// get("a")[0].get("b") therefore works even when "a" is missing.
const PlistValue& nullValue() {
    static const PlistValue null;
    return null;
}

const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// NaN passes both comparisons and would reach the cast, which is undefined for it, so callers must
// sort NaN out first.
std::int64_t clampToInt64(double d) {
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);  // truncates toward zero
}

// The fewest significant digits that read back as the same double, as printf's %g writes them
// (the shortest floating-point to_chars is missing from some C++ libraries).
std::string shortestText(double d) {
    // The longest result, such as -1.2345678901234567e-308, takes 24 characters and a terminator.
    char buf[32];
    for (int digits = 1; digits <= 17; ++digits) {
        const int n = std::snprintf(buf, sizeof buf, "%.*g", digits, d);
        double back = 0;
        const auto r = fast_float::from_chars(buf, buf + n, back);
        // An infinity or NaN leaves on the first pass, since more digits cannot change its text.
        // For finite numbers 0.1 stops at one digit, 0.25 at two, and 10 gives "1e+01", which
        // textNumber reads back as 10.
        if (!std::isfinite(d) || (r.ptr == buf + n && back == d)) return std::string(buf, n);
    }
    return buf;
}

int clampToInt(std::int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Only a is folded, and only its ASCII letters, so b must be given in lower case. The length test
// first keeps both indexes in range.
bool equalsIgnoringCase(const std::string& a, const char* b) {
    std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) return false;
    for (std::size_t k = 0; k < n; ++k) {
        char c = a[k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[k]) return false;
    }
    return true;
}

}  // namespace

// The new node has a single owner, which is why the factories below may write to node_ directly
// instead of through mutableNode.
PlistValue::PlistValue(Type t) : node_(std::make_shared<Node>()) {
    node_->type = t;
}

PlistValue PlistValue::dict() {
    return PlistValue(Type::Dict);
}
PlistValue PlistValue::array() {
    return PlistValue(Type::Array);
}

PlistValue PlistValue::string(const std::string& s) {
    PlistValue v(Type::String);
    v.node_->s = s;
    return v;
}

PlistValue PlistValue::integer(std::int64_t i) {
    PlistValue v(Type::Integer);
    v.node_->i = i;
    return v;
}

PlistValue PlistValue::real(double r) {
    PlistValue v(Type::Real);
    v.node_->r = r;
    return v;
}

PlistValue PlistValue::boolean(bool b) {
    PlistValue v(Type::Bool);
    v.node_->b = b;
    return v;
}

// Bytes share the field s with strings; only the type tag tells them apart, so asString gives its
// default here and data() must be used.
PlistValue PlistValue::data(const std::string& bytes) {
    PlistValue v(Type::Data);
    v.node_->s = bytes;
    return v;
}

// Shares the field r with reals, yet asDouble does not read it: a date comes out through asDate
// alone.
PlistValue PlistValue::date(double secondsSince2001) {
    PlistValue v(Type::Date);
    v.node_->r = secondsSince2001;
    return v;
}

// Parses the string payload as a number, ignoring outer spaces. The outputs count only when this
// returns true. "12.9" gives real 12.9 and integer 12.
bool PlistValue::textNumber(double& real, std::int64_t& integer, bool& isInt) const {
    const std::string& s = node_->s;
    std::size_t begin = 0, end = s.size();
    while (begin < end && isSpace(s[begin])) ++begin;
    while (end > begin && isSpace(s[end - 1])) --end;
    if (begin < end && s[begin] == '+') ++begin;  // from_chars takes no leading '+'
    if (begin == end) return false;
    // Only plain decimal text counts (an exponent may carry its sign): no "inf", "nan" or hex
    // forms.
    for (std::size_t k = begin; k < end; ++k) {
        char c = s[k];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
    }
    const char* first = s.data() + begin;
    const char* last = s.data() + end;
    auto ri = std::from_chars(first, last, integer);
    // The whole text must be used up: "12.9" stops at the point and goes on to the real parser. So
    // does 9223372036854775808, one too large for the integer type, whose integer result is then
    // clamped to the maximum.
    if (ri.ec == std::errc() && ri.ptr == last) {
        isInt = true;
        real = static_cast<double>(integer);
        return true;
    }
    // fast_float reads reals exactly as from_chars would, and also where the C++ library has no
    // floating-point from_chars; text beyond the range reads as an infinity of its sign, an
    // underflow as zero.
    auto rd = fast_float::from_chars(first, last, real);
    if (rd.ec != std::errc() || rd.ptr != last) return false;
    isInt = false;
    integer = std::isfinite(real) || std::isinf(real) ? clampToInt64(real) : 0;
    return true;
}

std::string PlistValue::asString(const std::string& def) const {
    switch (type()) {
        case Type::String:
            return node_->s;
        case Type::Integer:
            return std::to_string(node_->i);
        case Type::Real: {
            return shortestText(node_->r);
        }
        case Type::Bool:
            return node_->b ? "true" : "false";
        default:
            return def;
    }
}

std::int64_t PlistValue::asInt64(std::int64_t def) const {
    switch (type()) {
        case Type::Integer:
            return node_->i;
        case Type::Real:
            // NaN has no integer counterpart and must not reach clampToInt64.
            return std::isnan(node_->r) ? def : clampToInt64(node_->r);
        case Type::Bool:
            return node_->b ? 1 : 0;
        case Type::String: {
            double real;
            std::int64_t integer;
            bool isInt;
            if (!textNumber(real, integer, isInt)) return def;
            return integer;
        }
        default:
            return def;
    }
}

int PlistValue::asInt(int def) const {
    Type t = type();
    if (t != Type::Integer && t != Type::Real && t != Type::Bool && t != Type::String) return def;
    if (t == Type::Real && std::isnan(node_->r)) return def;
    if (t == Type::String) {
        double real;
        std::int64_t integer;
        bool isInt;
        if (!textNumber(real, integer, isInt)) return def;
        return clampToInt(integer);
    }
    // Narrows in two steps, each clamped: a real of 1e30 becomes the int64 maximum, then the int
    // maximum.
    return clampToInt(asInt64(def));
}

double PlistValue::asDouble(double def) const {
    switch (type()) {
        case Type::Real:
            return node_->r;
        case Type::Integer:
            return static_cast<double>(node_->i);
        case Type::Bool:
            return node_->b ? 1.0 : 0.0;
        case Type::String: {
            double real;
            std::int64_t integer;
            bool isInt;
            if (!textNumber(real, integer, isInt)) return def;
            return real;
        }
        default:
            return def;
    }
}

float PlistValue::asFloat(float def) const {
    Type t = type();
    if (t == Type::Real || t == Type::Integer || t == Type::Bool) {
        return static_cast<float>(asDouble(def));
    }
    if (t == Type::String) {
        double real;
        std::int64_t integer;
        bool isInt;
        if (!textNumber(real, integer, isInt)) return def;
        return static_cast<float>(real);
    }
    return def;
}

bool PlistValue::asBool(bool def) const {
    switch (type()) {
        case Type::Bool:
            return node_->b;
        case Type::Integer:
            return node_->i != 0;
        case Type::Real:
            return node_->r != 0;
        case Type::String: {
            const std::string& s = node_->s;
            // The words are compared with the text as it stands, untrimmed, before any number is
            // tried. "YES" is true, "0.0" is false, and "maybe" gives the default.
            if (equalsIgnoringCase(s, "true") || equalsIgnoringCase(s, "yes")) return true;
            if (equalsIgnoringCase(s, "false") || equalsIgnoringCase(s, "no")) return false;
            double real;
            std::int64_t integer;
            bool isInt;
            if (!textNumber(real, integer, isInt)) return def;
            return real != 0;
        }
        default:
            return def;
    }
}

// Strict, unlike asString: a number yields the empty string, not its digits. The reference points
// into the node, so don't keep it past a change to this value.
const std::string& PlistValue::text() const {
    return isString() ? node_->s : emptyString();
}

double PlistValue::asDate(double def) const {
    return isDate() ? node_->r : def;
}

const std::string& PlistValue::data() const {
    return isData() ? node_->s : emptyString();
}

const PlistValue& PlistValue::get(const std::string& key) const {
    if (!isDict()) return nullValue();
    auto it = node_->dict.find(key);
    return it == node_->dict.end() ? nullValue() : it->second;
}

const PlistValue& PlistValue::operator[](std::size_t index) const {
    if (!isArray() || index >= node_->array.size()) return nullValue();
    return node_->array[index];
}

const PlistValue& PlistValue::operator[](int index) const {
    if (index < 0) return nullValue();
    return (*this)[static_cast<std::size_t>(index)];
}

bool PlistValue::has(const std::string& key) const {
    return isDict() && node_->dict.count(key) != 0;
}

// Counts entries of containers only; a string or data value gives 0, whatever its length.
std::size_t PlistValue::size() const {
    if (isDict()) return node_->dict.size();
    if (isArray()) return node_->array.size();
    return 0;
}

// Returns copies, so a caller may erase entries while walking the result, which is not so with the
// reference from dictItems.
std::vector<std::string> PlistValue::keys() const {
    std::vector<std::string> out;
    if (!isDict()) return out;
    out.reserve(node_->dict.size());
    for (const auto& entry : node_->dict) out.push_back(entry.first);
    return out;
}

const PlistValue::DictItems& PlistValue::dictItems() const {
    static const DictItems empty;
    return isDict() ? node_->dict : empty;
}

const PlistValue::ArrayItems& PlistValue::arrayItems() const {
    static const ArrayItems empty;
    return isArray() ? node_->array : empty;
}

// Needs an existing node, so set and push turn a null value into a container first. After b = a,
// the first b.set copies the node and leaves a as it was; the next one finds a single owner and
// writes in place.
PlistValue::Node& PlistValue::mutableNode() {
    // Copies share nodes; the first change gives this value its own (children stay shared).
    if (node_.use_count() > 1) node_ = std::make_shared<Node>(*node_);
    return *node_;
}

// Replaces the value of an existing key. A value that is neither null nor a dict is left untouched
// and gives false.
bool PlistValue::set(const std::string& key, PlistValue v) {
    if (isNull()) *this = dict();
    if (!isDict()) return false;
    // In d.set("k", d), v still holds the old node here, so mutableNode makes a copy and the dict
    // ends up containing its former self rather than a cycle.
    mutableNode().dict[key] = std::move(v);
    return true;
}

bool PlistValue::push(PlistValue v) {
    if (isNull()) *this = array();
    if (!isArray()) return false;
    mutableNode().array.push_back(std::move(v));
    return true;
}

bool PlistValue::erase(const std::string& key) {
    // Asking first spares a shared node from being copied when there is nothing to remove; has is
    // also false for anything but a dict.
    if (!has(key)) return false;
    mutableNode().dict.erase(key);
    return true;
}

bool PlistValue::operator==(const PlistValue& other) const {
    // Copies that still share a node are equal without walking their contents, which also shortens
    // the comparison of shared children.
    if (node_ == other.node_) return true;
    // No conversion takes place: integer 1 and real 1.0 differ.
    if (type() != other.type()) return false;
    const Node& a = *node_;
    const Node& b = *other.node_;
    switch (a.type) {
        case Type::Null:
            return true;
        case Type::Dict:
            return a.dict == b.dict;
        case Type::Array:
            return a.array == b.array;
        case Type::String:
        case Type::Data:
            return a.s == b.s;
        case Type::Integer:
            return a.i == b.i;
        case Type::Real:
        case Type::Date:
            // NaN counts as equal to NaN, so the answer is the same whether two values share a
            // node or hold separate ones.
            return a.r == b.r || (std::isnan(a.r) && std::isnan(b.r));
        case Type::Bool:
            return a.b == b.b;
    }
    return false;
}

}  // namespace engine
