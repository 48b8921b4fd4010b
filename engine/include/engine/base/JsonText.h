#pragma once
// The engine's JSON writing, on the nlohmann-json value model. Values are built as
// nlohmann::ordered_json (members keep the order given) and written on one line in the engine's
// style: ", " between items and members, ": " after keys, strings escaped by the library (UTF-8
// passes through, control characters are escaped, bytes that are not UTF-8 become U+FFFD),
// numbers as the library writes them (numberValue() makes integral ones integers). The scene
// description, the sound log and the player's logs all write through here.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class JsonText {
  public:
    // The value written on one line in the engine's style.
    static std::string write(const nlohmann::ordered_json& value);
    // Appends write(value) to out, without a temporary.
    static void append(std::string& out, const nlohmann::ordered_json& value);
    // The text as a JSON string literal, quotes included.
    static std::string quote(const std::string& text);
    // Appends quote(text) to out.
    static void appendQuoted(std::string& out, const std::string& text);
    // A number as a JSON value: integral values below 1e15 as integers (written without a
    // fraction), others as doubles (written in the shortest form that reads back as the same
    // double); NaN and infinities, which JSON lacks, as null.
    static nlohmann::ordered_json numberValue(double value);
    // numberValue(value) written.
    static std::string number(double value);
    // The value rounded to `digits` significant digits, as printf's %.*g rounds it.
    static double roundSignificant(double value, int digits);
    // The value rounded to `decimals` places after the point, as printf's %.*f rounds it.
    static double roundDecimals(double value, int decimals);
};

}  // namespace engine
