#pragma once
// The host's touches as the engine's core takes them: in design points (origin bottom left)
// rather than surface pixels (origin top left), one entry per finger. EngineHost, the host's one
// door into the engine, converts every touch here before the touch dispatcher sees it; the
// dispatcher's own pixel entry points (for tests and tools that drive it alone) go through the
// same functions, so each fault is checked and logged in one place.

#include <vector>

#include "engine/base/Vec2.h"

namespace engine {

class HostTouchInput {
  public:
    // One finger of a host touch event.
    struct Point {
        int id;
        Vec2 design;
    };

    // A point in surface pixels in design points, under the view's screen fit in force.
    static Vec2 toDesign(float x, float y);
    // The fingers of the host's parallel lists in design points. Lists of different lengths are
    // logged once, naming the event `what`; only the entries present in all three are used.
    static std::vector<Point> toDesign(const char* what, const std::vector<int>& ids,
                                       const std::vector<float>& xs, const std::vector<float>& ys);
};

}  // namespace engine
