#include "PuzzleCutter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Canvas.h"
#include "VehiclePainter.h"

namespace assetgen {

namespace {

// A disc in picture pixels; pixels inside it go to the cell numbered owner, whichever cell they
// started in.
struct Knob {
    double cx, cy, r;
    int owner;
};

// Even sizes let the later halving of width and height give an exact centre: 57 becomes 58, and 58
// stays.
int roundEven(int v) {
    return v % 2 ? v + 1 : v;
}

// A part of a vehicle drawing in its own units (x 0 .. 100 x aspect, y 0 .. 100 down, before
// mirroring): a box, or the ellipse inside it. A pixel belongs to the first part that holds it.
struct Part {
    double x0, y0, x1, y1;
    bool round;
};

// The pieces a child recognises: the wheels, the cab, the body's front and back, the wings, the
// tail. Boxes reach past the drawing so that every pixel falls into one of them.
std::vector<Part> partsOf(VehiclePainter::Kind kind) {
    switch (kind) {
        case VehiclePainter::Bicycle:
            return {{2, 39, 66, 103, true},       // back wheel
                    {94, 39, 158, 103, true},     // front wheel
                    {-20, -20, 80, 130, false},   // saddle and back of the frame
                    {80, -20, 190, 130, false}};  // handlebar, basket and fork
        case VehiclePainter::Motorcycle:
            return {{3, 49, 57, 103, true},       // back wheel
                    {89, 49, 143, 103, true},     // front wheel
                    {-20, -20, 74, 130, false},   // seat and exhaust
                    {74, -20, 170, 130, false}};  // tank, fork and headlight
        case VehiclePainter::Car:
            return {{27, 60, 69, 102, true},       // back wheel (the front one takes more arch)
                    {129, 58, 175, 104, true},     // front wheel
                    {30, -20, 170, 42, false},     // roof and windows
                    {-20, -20, 100, 130, false},   // back of the body
                    {100, -20, 230, 130, false}};  // bonnet and front
        case VehiclePainter::Bus:
            return {{19, 65, 61, 107, true},     // back wheel
                    {117, 65, 159, 107, true},   // front wheel
                    {-20, -20, 88, 50, false},   // back windows
                    {88, -20, 200, 50, false},   // front windows and windscreen
                    {-20, 50, 88, 130, false},   // back of the lower body
                    {88, 50, 200, 130, false}};  // door and front bumper
        case VehiclePainter::Plane:
            return {{-20, -20, 46, 130, false},    // tail fin, tail plane and tail wheel
                    {56, 67, 128, 130, false},     // landing gear
                    {46, -20, 84, 67, false},      // back of the cabin
                    {84, -20, 118, 67, false},     // front of the cabin and the wing
                    {118, -20, 190, 130, false}};  // cockpit, nose and propeller
        case VehiclePainter::Train:
            return {{-20, -20, 62, 66, false},    // cab
                    {62, -20, 132, 66, false},    // boiler, dome and chimney
                    {132, -20, 200, 66, false},   // smokebox, lamp and cowcatcher
                    {-20, 66, 62, 130, false},    // back wheels
                    {62, 66, 112, 130, false},    // middle wheels
                    {112, 66, 200, 130, false}};  // front wheels
    }
    return {};
}

}  // namespace

bool PuzzleCutter::cut(const PuzzleCut& plan, std::string& error) {
    plan_ = plan;
    pieces_.clear();
    const int W = plan.width, H = plan.height;
    VehiclePainter::Kind kind;
    if (!VehiclePainter::kindFromName(plan.vehicle, kind)) {
        error = "puzzle " + plan.key + ": unknown vehicle " + plan.vehicle;
        return false;
    }
    Canvas canvas(W, H);
    VehicleStyle style;
    style.mirror = plan.mirror;
    const VehicleGeometry geo = VehiclePainter::draw(canvas.cr(), kind, 0, 0, W, H, style);
    std::vector<uint8_t> pic = canvas.rgba();

    // The silhouette: the picture's alpha in one dark colour.
    shadow_.assign(pic.size(), 0);
    for (size_t i = 0; i < pic.size(); i += 4) {
        shadow_[i] = 45;
        shadow_[i + 1] = 53;
        shadow_[i + 2] = 80;
        shadow_[i + 3] = static_cast<uint8_t>(pic[i + 3] * 230 / 255);
    }

    // Cells, row by row, and the knobs that join them.
    const int rows = static_cast<int>(plan.rows.size());
    std::vector<int> firstCell(rows + 1, 0);
    for (int r = 0; r < rows; ++r) firstCell[r + 1] = firstCell[r] + plan.rows[r];
    const int cells = firstCell[rows];
    auto rowTop = [&](int r) { return static_cast<int>(std::lround(double(H) * r / rows)); };
    auto colLeft = [&](int r, int c) {
        return static_cast<int>(std::lround(double(W) * c / plan.rows[r]));
    };
    std::vector<Knob> knobs;
    for (int r = 0; r < rows; ++r) {
        int n = plan.rows[r];
        double y0 = rowTop(r), y1 = rowTop(r + 1);
        double kr = std::min(double(W) / n, y1 - y0) * 0.17;
        for (int c = 1; c < n; ++c) {
            double xb = colLeft(r, c);
            bool leftOwns = (r + c) % 2 == 1;
            knobs.push_back(Knob{xb + (leftOwns ? 0.55 : -0.55) * kr, (y0 + y1) / 2, kr,
                                 firstCell[r] + (leftOwns ? c - 1 : c)});
        }
        if (r == 0) continue;
        double yb = y0;
        int nt = plan.rows[r - 1];
        double ktr = std::min({double(W) / n, double(W) / nt, y1 - y0}) * 0.17;
        for (int a = 0; a < nt; ++a) {
            for (int b = 0; b < n; ++b) {
                double lo = std::max(colLeft(r - 1, a), colLeft(r, b));
                double hi = std::min(colLeft(r - 1, a + 1), colLeft(r, b + 1));
                if (hi - lo < 3.2 * ktr) continue;
                bool topOwns = (a + b + r) % 2 == 0;
                knobs.push_back(Knob{(lo + hi) / 2, yb + (topOwns ? 0.55 : -0.55) * ktr, ktr,
                                     topOwns ? firstCell[r - 1] + a : firstCell[r] + b});
            }
        }
    }
    std::vector<int> label(static_cast<size_t>(W) * H);
    // A vehicle with a part map of as many parts as the plan's cells is cut along its parts;
    // any other plan in rows of knobbed cells.
    const std::vector<Part> parts = partsOf(kind);
    const bool byParts = static_cast<int>(parts.size()) == cells;
    if (byParts) {
        // The drawing's transform: units (u, v) land on (boxX + s (2 + u), boxY + s (2 + v)),
        // u counted from the right when mirrored.
        const double sc = geo.riderScale, span = VehiclePainter::aspect(kind) * 100;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                double u = (x + 0.5 - geo.boxX) / sc - 2, v = (y + 0.5 - geo.boxY) / sc - 2;
                if (plan.mirror) u = span - u;
                int l = cells - 1;
                for (size_t k = 0; k < parts.size(); ++k) {
                    const Part& q = parts[k];
                    bool in = u >= q.x0 && u < q.x1 && v >= q.y0 && v < q.y1;
                    if (in && q.round) {
                        double rx = (q.x1 - q.x0) / 2, ry = (q.y1 - q.y0) / 2;
                        double du = (u - q.x0 - rx) / rx, dv = (v - q.y0 - ry) / ry;
                        in = du * du + dv * dv <= 1;
                    }
                    if (in) {
                        l = static_cast<int>(k);
                        break;
                    }
                }
                label[static_cast<size_t>(y) * W + x] = l;
            }
        }
    }
    for (int y = 0; y < H && !byParts; ++y) {
        int r = std::min(rows - 1, y * rows / H);
        while (r > 0 && y < rowTop(r)) --r;
        while (r < rows - 1 && y >= rowTop(r + 1)) ++r;
        for (int x = 0; x < W; ++x) {
            int c = std::min(plan.rows[r] - 1, x * plan.rows[r] / W);
            while (c > 0 && x < colLeft(r, c)) --c;
            while (c < plan.rows[r] - 1 && x >= colLeft(r, c + 1)) ++c;
            int l = firstCell[r] + c;
            for (const Knob& k : knobs) {
                double dx = x + 0.5 - k.cx, dy = y + 0.5 - k.cy;
                if (dx * dx + dy * dy <= k.r * k.r) l = k.owner;
            }
            label[static_cast<size_t>(y) * W + x] = l;
        }
    }

    // Thin parts of the drawing can leave a piece with small islands cut off from its body (a
    // spoke, a rail end). Each island smaller than a tenth of its piece goes to the neighbouring
    // piece it touches most, so every piece is one body.
    {
        std::vector<int> comp(label.size(), -1);
        std::vector<long> pieceArea(cells, 0);
        for (size_t p = 0; p < label.size(); ++p) {
            if (pic[p * 4 + 3] > 0) pieceArea[label[p]]++;
        }
        int next = 0;
        std::vector<size_t> stack, members;
        for (size_t start = 0; start < label.size(); ++start) {
            if (comp[start] >= 0 || pic[start * 4 + 3] == 0) continue;
            const int l = label[start];
            members.clear();
            stack.assign(1, start);
            comp[start] = next;
            std::map<int, long> touching;
            while (!stack.empty()) {
                size_t p = stack.back();
                stack.pop_back();
                members.push_back(p);
                int px = static_cast<int>(p % W), py = static_cast<int>(p / W);
                const int nx[4] = {px - 1, px + 1, px, px}, ny[4] = {py, py, py - 1, py + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= W || ny[k] >= H) continue;
                    size_t q = static_cast<size_t>(ny[k]) * W + nx[k];
                    if (pic[q * 4 + 3] == 0) continue;
                    if (label[q] != l) {
                        touching[label[q]]++;
                    } else if (comp[q] < 0) {
                        comp[q] = next;
                        stack.push_back(q);
                    }
                }
            }
            ++next;
            if (static_cast<long>(members.size()) * 10 >= pieceArea[l] || touching.empty())
                continue;
            int best = touching.begin()->first;
            for (const auto& t : touching) {
                if (t.second > touching[best]) best = t.first;
            }
            for (size_t p : members) label[p] = best;
            pieceArea[l] -= static_cast<long>(members.size());
            pieceArea[best] += static_cast<long>(members.size());
        }
    }

    const int margin = 3;
    for (int i = 0; i < cells; ++i) {
        int x0 = W, y0 = H, x1 = -1, y1 = -1;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                size_t p = static_cast<size_t>(y) * W + x;
                if (label[p] == i && pic[p * 4 + 3] > 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        if (x1 < x0 || (x1 - x0) < 40 || (y1 - y0) < 30) {
            error = "puzzle " + plan.key + ": piece " + std::to_string(i + 1) +
                    " holds too little of the picture";
            return false;
        }
        PuzzlePiece piece;
        piece.x = x0 - margin;
        piece.y = y0 - margin;
        piece.w = roundEven(x1 - x0 + 1 + 2 * margin);
        piece.h = roundEven(y1 - y0 + 1 + 2 * margin);
        const int pw = piece.w, ph = piece.h;
        std::vector<uint8_t> up(static_cast<size_t>(pw) * ph * 4, 0);
        std::vector<uint8_t> inside(static_cast<size_t>(pw) * ph, 0);
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                int sx = piece.x + x, sy = piece.y + y;
                if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
                size_t sp = static_cast<size_t>(sy) * W + sx;
                if (label[sp] != i) continue;
                size_t dp = static_cast<size_t>(y) * pw + x;
                std::copy(&pic[sp * 4], &pic[sp * 4] + 4, &up[dp * 4]);
                inside[dp] = pic[sp * 4 + 3] > 40;
            }
        }
        // The outline: a bright line on the region's edge with a dark halo, over a faint fill.
        piece.line.assign(up.size(), 0);
        auto in = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < pw && y < ph && inside[static_cast<size_t>(y) * pw + x];
        };
        std::vector<uint8_t> edge(inside.size(), 0);
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                if (!in(x, y)) continue;
                bool e = false;
                for (int dy = -1; dy <= 1 && !e; ++dy)
                    for (int dx = -1; dx <= 1 && !e; ++dx) e = !in(x + dx, y + dy);
                edge[static_cast<size_t>(y) * pw + x] = e;
            }
        }
        for (int y = 0; y < ph; ++y) {
            for (int x = 0; x < pw; ++x) {
                int best = 9;
                for (int dy = -3; dy <= 3; ++dy) {
                    for (int dx = -3; dx <= 3; ++dx) {
                        int ex = x + dx, ey = y + dy;
                        if (ex < 0 || ey < 0 || ex >= pw || ey >= ph) continue;
                        if (edge[static_cast<size_t>(ey) * pw + ex])
                            best = std::min(best, std::max(std::abs(dx), std::abs(dy)));
                    }
                }
                uint8_t* q = &piece.line[(static_cast<size_t>(y) * pw + x) * 4];
                if (best <= 1) {
                    q[0] = 255, q[1] = 236, q[2] = 70, q[3] = 255;
                } else if (best <= 3) {
                    q[0] = 59, q[1] = 42, q[2] = 42, q[3] = best == 2 ? 200 : 90;
                } else if (in(x, y)) {
                    q[0] = 255, q[1] = 255, q[2] = 255, q[3] = 70;
                }
            }
        }
        piece.big = Canvas::rotateClockwise(up, pw, ph);
        // The tray copy, scaled to fit a slot, padded, turned; a white rim inside a dark line
        // sets it off from the wooden tray.
        const int rim = 4;
        double s = std::min(
            {double(kSmallMaxW - 2 * rim - 2) / pw, double(kSmallMaxH - 2 * rim - 2) / ph, 1.0});
        int sw = roundEven(std::max(kSmallMinW, static_cast<int>(std::ceil(pw * s)) + 2 * rim));
        int sh = roundEven(std::max(kSmallMinH, static_cast<int>(std::ceil(ph * s)) + 2 * rim));
        Canvas src(pw, ph, up);
        Canvas dst(sw, sh);
        cairo_t* cr = dst.cr();
        cairo_translate(cr, (sw - pw * s) / 2, (sh - ph * s) / 2);
        cairo_scale(cr, s, s);
        const double step = 1 / s;
        for (int ring = 0; ring < 2; ++ring) {
            const double r = (ring == 0 ? 3.5 : 2.0) * step;
            for (int k = 0; k < 16; ++k) {
                const double t = k * M_PI / 8;
                cairo_set_source_rgb(cr, ring == 0 ? 59 / 255.0 : 1, ring == 0 ? 42 / 255.0 : 1,
                                     ring == 0 ? 42 / 255.0 : 1);
                cairo_mask_surface(cr, src.surface(), r * std::cos(t), r * std::sin(t));
            }
        }
        cairo_set_source_surface(cr, src.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        piece.smallW = sw;
        piece.smallH = sh;
        piece.small = Canvas::rotateClockwise(dst.rgba(), sw, sh);
        // The centre in design points: the picture's top left is at (552 - W/2, 318 + H/2).
        piece.designX = kShadowX - W / 2 + piece.x + pw / 2;
        piece.designY = kShadowY + H / 2 - (piece.y + ph / 2);
        pieces_.push_back(std::move(piece));
    }
    return true;
}

}  // namespace assetgen
