#pragma once
// Reads what a PNG or JPEG file announces before anything decodes it: the size its header gives,
// and whether the file holds the whole picture. SDL_image decodes a truncated JPEG to a half-grey
// picture without a word, and allocates whatever size a header claims, so both are checked here
// first, from the container alone.

#include <cstdint>
#include <string>

namespace engine {

class PictureHeader {
  public:
    // The size the PNG IHDR or the first JPEG frame header announces.
    // False when neither header is found (not a PNG or JPEG, or cut before its size).
    static bool peekSize(const std::string& bytes, std::uint32_t& w, std::uint32_t& h);
    // Why a PNG or JPEG file does not hold its whole picture ("truncated PNG: ...", ...), or ""
    // when it does or when the bytes are neither format (the decoder then decides).
    static std::string damage(const std::string& bytes);
};

}  // namespace engine
