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
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::object: {
            out += '{';
            bool first = true;
            for (const auto& member : value.items()) {
                if (!first) out += ", ";
                first = false;
                appendQuoted(out, member.key());
                out += ": ";
                append(out, member.value());
            }
            out += '}';
            break;
        }
        case Type::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ", ";
                first = false;
                append(out, item);
            }
            out += ']';
            break;
        }
        case Type::string:
            appendQuoted(out, value.get_ref<const std::string&>());
            break;
        case Type::number_float:
            out += number(value.get<double>());
            break;
        case Type::null:
        case Type::discarded:
            out += "null";
            break;
        default:  // booleans and integers: the library's own text
            out += value.dump();
            break;
    }
}

std::string JsonText::quote(const std::string& text) {
    return nlohmann::ordered_json(text).dump(-1, ' ', false,
                                             nlohmann::ordered_json::error_handler_t::replace);
}

void JsonText::appendQuoted(std::string& out, const std::string& text) {
    out += quote(text);
}

std::string JsonText::number(double value) {
    if (!std::isfinite(value)) return "null";
    if (value == 0) return "0";  // also -0
    if (std::fabs(value) < 1e15 && value == std::floor(value)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", value);
        return buf;
    }
    return nlohmann::ordered_json(value).dump();
}

double JsonText::roundSignificant(double value, int digits) {
    return reprinted("%.*g", digits, value);
}

double JsonText::roundDecimals(double value, int decimals) {
    return reprinted("%.*f", decimals, value);
}

}  // namespace engine
