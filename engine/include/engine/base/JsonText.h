#pragma once
// Pieces of JSON text shared by the engine's JSON outputs (scene description, sound log).

#include <string>

namespace engine {

class JsonText {
  public:
    // The text as a JSON string literal, quotes included; UTF-8 passes through unchanged and
    // control characters are escaped.
    static std::string quote(const std::string& text);
    // Appends quote(text) to out, without a temporary.
    static void appendQuoted(std::string& out, const std::string& text);
};

}  // namespace engine
