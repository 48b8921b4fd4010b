/*
 * Turns JSON values into text in one style and prepares numbers for it. Whole documents go through
 * append, which takes compact text from nlohmann's dump and widens it, while quote and number dump
 * a single value directly. The rounding helpers return doubles, not text.
 */
#include "engine/base/JsonText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Reads back a number printed with a printf format, so that rounding is printf's own.
double reprinted(const char* format, int precision, double value) {
    if (!std::isfinite(value)) return value;
    char buf[64];
    std::snprintf(buf, sizeof buf, format, precision, value);
    return std::strtod(buf, nullptr);
}

}  // namespace

std::string JsonText::write(const nlohmann::ordered_json& value) {
    std::string out;
    append(out, value);
    return out;
}

void JsonText::append(std::string& out, const nlohmann::ordered_json& value) {
    // The library writes the text; the engine's style only adds a space after each ',' and ':'
    // that stands outside a string.
    const std::string compact =
        value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    out.reserve(out.size() + compact.size() + compact.size() / 8);
    // An escaped quote must not end the string: in "a\",b" the backslash sets escaped, the quote
    // after it only clears that, and the comma gets no space.
    bool inString = false, escaped = false;
    for (char c : compact) {
        out += c;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ',' || c == ':') {
            out += ' ';
        }
    }
}

std::string JsonText::quote(const std::string& text) {
    return nlohmann::ordered_json(text).dump(-1, ' ', false,
                                             nlohmann::ordered_json::error_handler_t::replace);
}

void JsonText::appendQuoted(std::string& out, const std::string& text) {
    out += quote(text);
}

nlohmann::ordered_json JsonText::numberValue(double value) {
    // JSON has no NaN or infinity, so they become null.
    if (!std::isfinite(value)) return nullptr;
    if (value == 0) return 0;  // also -0
    // Whole values lose their fraction: 3.0 becomes 3, while 0.5 and 1e15 stay doubles. The bound
    // also keeps the cast within int64 range.
    if (std::fabs(value) < 1e15 && value == std::floor(value)) return std::int64_t(value);
    return value;
}

std::string JsonText::number(double value) {
    return numberValue(value).dump();
}

// For example, 1234.5 with 2 digits prints as 1.2e+03 and reads back as 1200.
double JsonText::roundSignificant(double value, int digits) {
    return reprinted("%.*g", digits, value);
}

double JsonText::roundDecimals(double value, int decimals) {
    return reprinted("%.*f", decimals, value);
}

}  // namespace engine
