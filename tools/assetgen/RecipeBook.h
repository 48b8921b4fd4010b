#pragma once
// Turns one manifest picture or frame into pixels by its recipe.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Manifest.h"
#include "PuzzleCutter.h"

namespace assetgen {

// Straight-alpha RGBA pixels of one picture.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class RecipeBook {
  public:
    // The puzzle cuts that "puzzle" frames come from (cut beforehand, shared by all threads).
    explicit RecipeBook(const std::map<std::string, PuzzleCutter>* cuts) : cuts_(cuts) {}

    // Draws the entry. Returns false with a reason naming the entry when its recipe or arguments
    // are unknown, or its size is missing.
    bool paint(const ImageEntry& entry, Picture& out, std::string& error) const;

  private:
    bool puzzleFrame(const ImageEntry& entry, Picture& out, std::string& error) const;

    const std::map<std::string, PuzzleCutter>* cuts_;
};

}  // namespace assetgen
