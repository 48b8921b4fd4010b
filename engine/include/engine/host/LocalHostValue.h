#pragma once
// One argument as the local host bridge hands it to a C++ handler and records it: an int or the
// UTF-8 text of a host string.

#include <ostream>
#include <string>
#include <utility>
#include <variant>

namespace engine {

class LocalHostValue {
  public:
    // An int argument.
    LocalHostValue(int value) : value_(value) {}  // NOLINT: implicit, for tables of expected calls
    // A string argument, UTF-8.
    LocalHostValue(std::string text) : value_(std::move(text)) {}    // NOLINT: as above
    LocalHostValue(const char* text) : value_(std::string(text)) {}  // NOLINT: as above

    // True for an int.
    bool isInt() const { return std::holds_alternative<int>(value_); }
    // True for a string.
    bool isString() const { return std::holds_alternative<std::string>(value_); }
    // The int (0 for a string).
    int asInt() const { return isInt() ? std::get<int>(value_) : 0; }
    // The string ("" for an int).
    std::string asString() const { return isString() ? std::get<std::string>(value_) : ""; }

    bool operator==(const LocalHostValue& o) const { return value_ == o.value_; }
    bool operator!=(const LocalHostValue& o) const { return value_ != o.value_; }

    // Prints an int as a number and a string quoted (test failure messages).
    friend std::ostream& operator<<(std::ostream& os, const LocalHostValue& v) {
        if (v.isInt()) return os << v.asInt();
        return os << '"' << v.asString() << '"';
    }

  private:
    std::variant<int, std::string> value_;
};

}  // namespace engine
