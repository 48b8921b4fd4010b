#pragma once
// The six vehicles, one drawing recipe each, reused at every size (shelf, bubble, puzzle, parade,
// town, flash cards). Each recipe draws a side view facing right in a 100-unit-high box and is
// fitted, aspect kept, standing on the bottom of the box it is given.

#include <cairo.h>

#include <string>
#include <vector>

#include "Paint.h"

namespace assetgen {

struct VehicleStyle {
    double phase = 0;         // 0..1: wheels, cranks and propellers turn with it
    bool mirror = false;      // face left
    double bob = 0;           // body lifted by this many units (a bumpy ride)
    double door = 0;          // bus door: 0 closed .. 1 open
    double smoke = -1;        // train: puff phase 0..1, or < 0 for no puffs
    bool lightsOn = false;    // headlight glow
    bool silhouette = false;  // one flat colour (puzzle shadows)
    Rgb silhouetteColor = Paint::hex(0x2d3550);
    double silhouetteAlpha = 1;
    bool held = false;  // a glowing rim (a vehicle lifted off the shelf)
};

// Where a rider goes, in canvas pixels: the seat of a two-wheeler, or the windows of the others.
struct VehicleGeometry {
    double seatX = 0, seatY = 0;  // top of the seat (two-wheelers), else the driver's window
    double riderScale = 1;        // pixels per vehicle unit
    struct Window {
        double x, y, w, h;  // canvas pixels (after mirroring)
    };
    std::vector<Window> windows;
    double boxX = 0, boxY = 0, boxW = 0, boxH = 0;  // the fitted vehicle's box
};

class VehiclePainter {
  public:
    enum Kind { Bicycle, Motorcycle, Car, Bus, Plane, Train };

    // The kind of a name ("bicycle", "motorcycle", "car", "bus", "plane", "train").
    // Returns false for any other name.
    static bool kindFromName(const std::string& name, Kind& kind);
    // The natural width of the drawing per unit of height.
    static double aspect(Kind kind);
    // Draws the vehicle fitted into the box (aspect kept, centred, standing on the box's bottom).
    static VehicleGeometry draw(cairo_t* cr, Kind kind, double x, double y, double w, double h,
                                const VehicleStyle& style);

    // A wheel: tyre, rim, hub and spokes turned by `angle` radians (public for other recipes).
    static void wheel(cairo_t* cr, double cx, double cy, double r, double angle, int spokes,
                      double rimRatio, Rgb rim, double ink);

  private:
    static void drawBody(cairo_t* cr, Kind kind, const VehicleStyle& style, double ink,
                         VehicleGeometry& geo);
};

}  // namespace assetgen
