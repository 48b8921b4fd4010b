#pragma once
// The asset manifest (assets-src/manifest.txt): every asset name the game reads, grouped by kind,
// each with the recipe that draws or synthesises it. The generator works from it and the pack test
// checks the pack against it. The file format is described at the top of the manifest itself.

#include <string>
#include <vector>

#include "RecipeArgs.h"

namespace assetgen {

// One picture or atlas frame. Numbered frames ("frames PREFIX COUNT") are expanded to one entry
// each, with index 1..count and the count in `count`; single entries have index 0 and count 1.
struct ImageEntry {
    std::string name;   // file or frame name, letter for letter
    std::string atlas;  // base name of the atlas holding the frame; empty for a plain picture
    int width = 0;      // 0 when the size comes from the recipe ("auto")
    int height = 0;
    std::string recipe;  // drawing recipe
    RecipeArgs args;
    int index = 0;       // frame number of a numbered frame, else 0
    int count = 1;       // frame count of a numbered frame, else 1
    std::string prefix;  // prefix of a numbered frame, else empty
    int line = 0;        // manifest line, for messages
};

// A numbered frame sequence as the game asks for it: PREFIX1.png ... PREFIXcount.png.
struct FrameSequence {
    std::string prefix;
    std::string atlas;
    int count = 0;
};

struct Atlas {
    std::string name;                 // base name N: N.pvr.ccz and N.plist
    std::vector<std::string> frames;  // frame names in manifest order
};

// One "list" check of a layout list: the array at `path` holds dictionaries that each have every
// key of one of the alternatives.
struct LayoutListCheck {
    std::string path;
    std::vector<std::vector<std::string>> alternatives;
};

// One "refs" check: the values of the keys name frames ("frame"), frame prefixes of two numbered
// frames ("prefix2"), or picture files ("file") found in the given atlases.
struct LayoutRefCheck {
    std::string path;
    std::vector<std::string> keys;
    std::string kind;
    std::vector<std::string> atlases;
};

struct Layout {
    std::string name;    // the plist file name
    std::string source;  // a file under assets-src/ or "puzzle" (built from the puzzle cuts)
    std::vector<LayoutListCheck> lists;
    std::vector<LayoutRefCheck> refs;
    int line = 0;
};

struct Particle {
    std::string name;
    std::string recipe;
    RecipeArgs args;
    int line = 0;
};

struct Sound {
    std::string name;    // .mp3 or .wav
    std::string recipe;  // speak, effect or music
    RecipeArgs args;
    int line = 0;
};

// A vehicle picture cut into puzzle pieces: rows of cells, `rows` giving the cell count per row.
struct PuzzleCut {
    std::string key;      // "moto", "bus", ...: prefix of the vehicle's arrays in the layout lists
    std::string vehicle;  // the vehicle recipe's kind
    std::string atlas;
    int width = 0;  // the whole picture (the shadow frame)
    int height = 0;
    std::vector<int> rows;
    bool mirror = false;
    int line = 0;
};

class Manifest {
  public:
    // Reads and parses the manifest file.
    // Returns false and fills error() on the first malformed line (the message names the line).
    bool load(const std::string& path);
    // Parses manifest text; `origin` names it in messages.
    bool parse(const std::string& text, const std::string& origin);
    // The reason of the last failed load or parse.
    const std::string& error() const { return error_; }

    // Every picture and atlas frame, numbered frames expanded, in manifest order.
    const std::vector<ImageEntry>& images() const { return images_; }
    // The atlases with their frame names.
    const std::vector<Atlas>& atlases() const { return atlases_; }
    // The numbered frame sequences.
    const std::vector<FrameSequence>& sequences() const { return sequences_; }
    // The layout lists with their checks.
    const std::vector<Layout>& layouts() const { return layouts_; }
    // The particle descriptions.
    const std::vector<Particle>& particles() const { return particles_; }
    // The sounds.
    const std::vector<Sound>& sounds() const { return sounds_; }
    // The puzzle cuts.
    const std::vector<PuzzleCut>& puzzles() const { return puzzles_; }
    // The puzzle cut with that key, or null.
    const PuzzleCut* puzzle(const std::string& key) const;

    // Splits one line into words; quoted words keep their spaces ("a b" or key="a b").
    static std::vector<std::string> tokenize(const std::string& line);

  private:
    bool fail(const std::string& origin, int line, const std::string& why);

    std::vector<ImageEntry> images_;
    std::vector<Atlas> atlases_;
    std::vector<FrameSequence> sequences_;
    std::vector<Layout> layouts_;
    std::vector<Particle> particles_;
    std::vector<Sound> sounds_;
    std::vector<PuzzleCut> puzzles_;
    std::string error_;
};

}  // namespace assetgen
