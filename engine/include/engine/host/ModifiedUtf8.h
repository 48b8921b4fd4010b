#pragma once
// Conversion between standard UTF-8 and JNI's modified UTF-8, in which NUL is the two bytes
// C0 80 and a character beyond U+FFFF is a surrogate pair, each half as three bytes.

#include <string>

namespace engine {

class ModifiedUtf8 {
  public:
    // UTF-8 to modified UTF-8. Each ill-formed part of the input (a stray or missing continuation
    // byte, an overlong form, an encoded surrogate, a value beyond U+10FFFF) becomes U+FFFD;
    // `valid` (when given) says whether the input was well formed.
    static std::string fromUtf8(const std::string& utf8, bool* valid = nullptr);
    // Modified UTF-8 (as GetStringUTFChars gives it) to UTF-8: C0 80 back to NUL, surrogate
    // pairs joined. Unpaired surrogates and ill-formed bytes become U+FFFD; four-byte standard
    // forms are accepted as they are.
    static std::string toUtf8(const std::string& modified, bool* valid = nullptr);
};

}  // namespace engine
