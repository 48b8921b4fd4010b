#pragma once
// The reader of binary property lists ("bplist00"), private to the assets area.
//
// It checks the whole object graph before converting anything (references in range, no cycles,
// bounded nesting and expanded size, dict keys that are plain text), then converts the objects
// exactly as the file holds them: strings keep embedded NUL characters, dates keep their full
// range and fraction, and integers of any width keep their sign.

#include <string>

#include "engine/assets/PlistValue.h"

namespace engine {

class BinaryPlist {
  public:
    // Converts binary property-list bytes into out.
    // Returns "" on success, else the reason the bytes are refused (out is then null).
    static std::string read(const std::string& bytes, PlistValue& out);
};

}  // namespace engine
