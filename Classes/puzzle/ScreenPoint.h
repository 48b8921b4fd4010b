#pragma once
// A tray slot's position in the puzzle, as a reference-counted object so that the layer's slot
// table and its list of free slots can share it.

#include "engine/base/Ref.h"

class ScreenPoint : public engine::Ref {
  public:
    // A new autoreleased point at (x, y).
    static ScreenPoint* create(int x, int y);
    // Sets both coordinates; always true.
    bool initWithXandY(int x, int y);

    // The slot's x in design points.
    int getX() const { return x_; }
    // The slot's y in design points.
    int getY() const { return y_; }

  private:
    int x_ = 0;
    int y_ = 0;
};
