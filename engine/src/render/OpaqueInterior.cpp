#include "engine/render/OpaqueInterior.h"

#include <vector>

namespace engine {

OpaqueInterior::Box OpaqueInterior::find(const std::uint32_t* argb, int stride, int w, int h) {
    Box best;
    if (!argb || w <= 0 || h <= 0) return best;
    // Row by row, the height of the opaque run ending at each column; the largest rectangle under
    // that skyline is found with a stack of rising heights (each column pushed and popped once).
    std::vector<int> height(std::size_t(w) + 1, 0);  // the extra column of 0 empties the stack
    std::vector<int> stack;
    stack.reserve(std::size_t(w) + 1);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = argb + std::size_t(y) * std::size_t(stride);
        for (int x = 0; x < w; ++x)
            height[std::size_t(x)] = (row[x] >> 24) == 255 ? height[std::size_t(x)] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            const int hx = height[std::size_t(x)];
            while (!stack.empty() && height[std::size_t(stack.back())] >= hx) {
                const int top = height[std::size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = long(top) * long(x - left);
                if (area > best.area()) best = Box{left, y - top + 1, x - left, top};
            }
            stack.push_back(x);
        }
    }
    return best;
}

}  // namespace engine
