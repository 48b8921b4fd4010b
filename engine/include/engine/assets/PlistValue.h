#pragma once
// One value of a property list: null, dict, array, string, integer, real, bool, data or date.
//
// A value type (not a Ref). Copies share their contents and copy on the first change, so copying
// a large tree is cheap. The typed getters never fail: a value of the wrong kind gives the default,
// and numbers kept as text ("768", "12.5") read back as numbers.
//
// Dates are kept as seconds since 2001-01-01 00:00:00 UTC, the epoch of property lists themselves
// (so a value read from a file and written back is unchanged); unixToPlistDate converts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PlistValue {
  public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool, Data, Date };
    using DictItems = std::map<std::string, PlistValue>;
    using ArrayItems = std::vector<PlistValue>;

    // Seconds between the unix epoch (1970) and the property-list epoch (2001).
    static constexpr double kUnixToPlistEpoch = 978307200.0;

    // A null value (what lookups of missing keys give).
    PlistValue() = default;

    // An empty dict.
    static PlistValue dict();
    // An empty array.
    static PlistValue array();
    // A string (UTF-8).
    static PlistValue string(const std::string& s);
    // A signed integer.
    static PlistValue integer(std::int64_t v);
    // A real.
    static PlistValue real(double v);
    // A bool.
    static PlistValue boolean(bool b);
    // Raw bytes (written as Base-64 data).
    static PlistValue data(const std::string& bytes);
    // A date, in seconds since 2001-01-01 00:00:00 UTC.
    static PlistValue date(double secondsSince2001);
    // Converts unix seconds to the date scale used by date().
    static double unixToPlistDate(double unixSeconds) { return unixSeconds - kUnixToPlistEpoch; }

    // The kind of value.
    Type type() const { return node_ ? node_->type : Type::Null; }
    bool isNull() const { return type() == Type::Null; }
    bool isDict() const { return type() == Type::Dict; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBool() const { return type() == Type::Bool; }
    bool isData() const { return type() == Type::Data; }
    bool isDate() const { return type() == Type::Date; }
    // True for integers and reals.
    bool isNumber() const { return isInteger() || isReal(); }

    // The value as text: a string as is, numbers as decimal text, bools as "true"/"false".
    // Returns def for null, dict, array, data and date.
    std::string asString(const std::string& def = "") const;
    // The text of a string value, by reference (no copy); empty for any other kind.
    // Stays valid while this value lives unchanged; use it to keep pointers into the text, since
    // asString() returns a temporary.
    const std::string& text() const;
    // The value as an int: integers (clamped to the int range), reals truncated toward zero,
    // text holding a decimal integer or float ("768", "12.5" gives 12), bools as 0/1.
    // Returns def for anything else, including text that is not wholly a number and NaN.
    int asInt(int def = 0) const;
    // As asInt, with the full 64-bit range.
    std::int64_t asInt64(std::int64_t def = 0) const;
    // The value as a float: reals, integers, numeric text, bools as 0/1; def for anything else.
    float asFloat(float def = 0) const;
    // As asFloat, in double precision.
    double asDouble(double def = 0) const;
    // The value as a bool: a bool as is, a non-zero number, text "true"/"yes"/"false"/"no" (any
    // case) or numeric text (non-zero is true). Returns def for anything else.
    bool asBool(bool def = false) const;
    // The date in seconds since 2001-01-01 UTC; def when not a date.
    double asDate(double def = 0) const;
    // The bytes of a data value; empty for any other kind.
    const std::string& data() const;

    // The value at key in a dict.
    // Returns a shared null value when the key is missing or this is not a dict; the reference
    // stays valid until this value is changed or destroyed.
    const PlistValue& operator[](const std::string& key) const { return get(key); }
    const PlistValue& operator[](const char* key) const { return get(key); }
    // The same as operator[](key).
    const PlistValue& get(const std::string& key) const;
    // The item at index in an array.
    // Returns a shared null value when out of range or this is not an array.
    const PlistValue& operator[](std::size_t index) const;
    // The same for an int index (so that v[0] is not taken for a null key); negative gives null.
    const PlistValue& operator[](int index) const;
    // True when this is a dict holding key.
    bool has(const std::string& key) const;
    // Number of entries of a dict or items of an array; 0 for anything else.
    std::size_t size() const;
    // The keys of a dict, sorted; empty for anything else.
    std::vector<std::string> keys() const;
    // The entries of a dict, sorted by key; an empty map for anything else.
    const DictItems& dictItems() const;
    // The items of an array; an empty vector for anything else.
    const ArrayItems& arrayItems() const;

    // Sets key to v in a dict; a null value first becomes an empty dict.
    // Returns false (and changes nothing) when this is some other kind.
    bool set(const std::string& key, PlistValue v);
    // Appends v to an array; a null value first becomes an empty array.
    // Returns false (and changes nothing) when this is some other kind.
    bool push(PlistValue v);
    // Removes key from a dict; returns whether it was there.
    bool erase(const std::string& key);

    // Deep equality; kinds must match (integer 1 differs from real 1.0). Reals compare by value.
    bool operator==(const PlistValue& other) const;
    bool operator!=(const PlistValue& other) const { return !(*this == other); }

  private:
    struct Node {
        Type type = Type::Null;
        bool b = false;
        std::int64_t i = 0;
        double r = 0;
        std::string s;  // string text or data bytes
        DictItems dict;
        ArrayItems array;
    };

    explicit PlistValue(Type t);
    // Makes node_ private to this value before a change.
    Node& mutableNode();
    // Parses text wholly made of a decimal number; false when it is not one.
    bool textNumber(double& real, std::int64_t& integer, bool& isInt) const;

    std::shared_ptr<Node> node_;
};

}  // namespace engine
