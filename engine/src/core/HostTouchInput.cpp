/*
 * Turns host touch positions from pixels into design coordinates through the shared View. The
 * batch form pairs three parallel arrays by index and converts each position with the single form.
 */
#include "engine/core/HostTouchInput.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/View.h"

namespace engine {

Vec2 HostTouchInput::toDesign(float x, float y) {
    return View::shared().pixelToDesign(Vec2(x, y));
}

std::vector<HostTouchInput::Point> HostTouchInput::toDesign(const char* what,
                                                            const std::vector<int>& ids,
                                                            const std::vector<float>& xs,
                                                            const std::vector<float>& ys) {
    // Only indexes present in all three arrays make a point: 3 ids with 2 xs and 2 ys give 2
    // points.
    const std::size_t n = std::min({ids.size(), xs.size(), ys.size()});
    if (n != ids.size() || n != xs.size() || n != ys.size())
        log("Host input: %s with %zu ids, %zu xs and %zu ys; using %zu", what, ids.size(),
            xs.size(), ys.size(), n);
    std::vector<Point> points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) points.push_back({ids[i], toDesign(xs[i], ys[i])});
    return points;
}

}  // namespace engine
