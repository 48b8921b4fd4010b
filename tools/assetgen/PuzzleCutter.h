#pragma once
// Cuts a vehicle picture into jigsaw pieces for the puzzle.
//
// The picture stands on its shadow at (552, 318). The pieces follow the vehicle's own parts
// (wheels, cab, body, wings) when its part map has as many parts as the plan has cells;
// otherwise cells come in rows, joined by round knobs. Each pixel of the picture belongs to
// exactly one piece, so the placed pieces rebuild the picture without seams. For each piece the
// cutter gives:
//   big:   the piece at full size, stored turned 90 degrees clockwise (the game turns a dealt
//          piece 270 degrees clockwise, so it shows upright in the finished picture);
//   small: a smaller copy that fits a tray slot (250 x 130 upright), rimmed in white and ink,
//          turned the same way, padded to at least 100 x 60 so the remote's Enter test points
//          fall inside it;
//   line:  the piece's outline, upright, the same size and place as the upright big piece;
// and its place: the centre of the upright piece in design points.

#include <cstdint>
#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

struct PuzzlePiece {
    int x = 0, y = 0, w = 0, h = 0;  // the upright piece's rectangle in the picture (y down)
    int designX = 0, designY = 0;    // its centre in design points (y up)
    std::vector<uint8_t> big;        // h x w pixels (turned), RGBA
    std::vector<uint8_t> line;       // w x h pixels (upright)
    std::vector<uint8_t> small;      // smallH x smallW pixels (turned)
    int smallW = 0, smallH = 0;      // the upright size of the small copy
};

class PuzzleCutter {
  public:
    // Centre of every puzzle picture's shadow, in design points.
    static constexpr int kShadowX = 552;
    static constexpr int kShadowY = 318;
    // The largest upright tray copy, and the least (transparent padding makes up the rest).
    static constexpr int kSmallMaxW = 250, kSmallMaxH = 130;
    static constexpr int kSmallMinW = 100, kSmallMinH = 60;

    // Draws the vehicle and cuts it as the plan says.
    // Returns false (with a reason) when a piece comes out (nearly) empty.
    bool cut(const PuzzleCut& plan, std::string& error);

    // The plan of the last cut.
    const PuzzleCut& plan() const { return plan_; }
    // The dark silhouette of the whole picture (plan width x height, RGBA).
    const std::vector<uint8_t>& shadow() const { return shadow_; }
    // The pieces in tag order (piece i has tag 101 + i, its outline 1 + i).
    const std::vector<PuzzlePiece>& pieces() const { return pieces_; }

  private:
    PuzzleCut plan_;
    std::vector<uint8_t> shadow_;
    std::vector<PuzzlePiece> pieces_;
};

}  // namespace assetgen
