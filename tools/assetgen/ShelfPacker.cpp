#include "ShelfPacker.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

struct Shelf {
    int y, h, used;
};

// Packs at a fixed width; returns the used height (or a huge value when an item is too wide).
int packAt(std::vector<PackItem*>& order, int width) {
    std::vector<Shelf> shelves;
    int top = ShelfPacker::kPadding;
    for (PackItem* it : order) {
        int need = it->w + ShelfPacker::kPadding;
        if (need + ShelfPacker::kPadding > width) return 1 << 30;
        Shelf* home = nullptr;
        for (Shelf& s : shelves) {
            if (s.h >= it->h && s.used + need <= width) {
                home = &s;
                break;
            }
        }
        if (!home) {
            shelves.push_back(Shelf{top, it->h, ShelfPacker::kPadding});
            top += it->h + ShelfPacker::kPadding;
            home = &shelves.back();
        }
        it->x = home->used;
        it->y = home->y;
        home->used += need;
    }
    return top;
}

}  // namespace

bool ShelfPacker::pack(std::vector<PackItem>& items, int& sheetW, int& sheetH) {
    std::vector<PackItem*> order;
    long long area = 0;
    int widest = 0;
    for (auto& it : items) {
        order.push_back(&it);
        area += static_cast<long long>(it.w + kPadding) * (it.h + kPadding);
        widest = std::max(widest, it.w + 2 * kPadding);
    }
    std::sort(order.begin(), order.end(), [](const PackItem* a, const PackItem* b) {
        if (a->h != b->h) return a->h > b->h;
        if (a->w != b->w) return a->w > b->w;
        return a->name < b->name;
    });
    int width = 64;
    while (width < kMaxSide &&
           (width < widest || static_cast<long long>(width) * width < area * 1.1)) {
        width *= 2;
    }
    // Widen until the shelves fit the height limit (and stay no taller than twice the width).
    for (;;) {
        int h = packAt(order, width);
        bool fits = h <= kMaxSide && (h <= width * 2 || width >= kMaxSide);
        if (fits) {
            // Trim the sheet to what the frames use.
            int right = 0;
            for (const PackItem* it : order) right = std::max(right, it->x + it->w + kPadding);
            sheetW = (right + 3) / 4 * 4;
            sheetH = (h + 3) / 4 * 4;
            return true;
        }
        if (width >= kMaxSide) return false;
        width *= 2;
    }
}

}  // namespace assetgen
