#pragma once
// The seven animals (lion, crocodile, rabbit, dog, mouse, cat, elephant): one front-view recipe per
// animal with a pose, reused for every screen (shop, animal games, flash cards, celebration).

#include <cairo.h>

#include <string>

#include "Paint.h"

namespace assetgen {

struct AnimalPose {
    double armL = 15, armR = 15;  // degrees from hanging down, outwards; 90 is level, 170 is up
    double mouth = 0;             // -1 frown, 0 smile, 0.5 talk, 1 wide open
    bool eyesClosed = false;      // happy closed eyes
    double lookX = 0;             // -1..1: eyes and snout turned to the right (+) or left (-)
    double headTilt = 0;          // degrees, clockwise
    double headShift = 0;         // units sideways (shaking the head)
    double lean = 0;              // degrees, clockwise, about the feet
    double bounce = 0;            // units upwards (a jump)
    double tail = 0;              // degrees added to the tail's rest angle
    double step = 0;              // -1..1 legs apart as in a step
    bool worried = false;         // eyebrows of a "no"
    double trunk = 0;             // elephant: -1 curled down .. 1 raised
    double ear = 0;               // ears swing (rabbit, dog, elephant), degrees
    bool sitting = false;         // legs forward, for a rider
    bool blush = true;            // pink cheeks
};

// Where the hands ended up, in canvas pixels.
struct AnimalGeometry {
    double handLX = 0, handLY = 0, handRX = 0, handRY = 0;
    double headX = 0, headY = 0, headR = 0;
};

class AnimalPainter {
  public:
    enum Kind { Lion, Crocodile, Rabbit, Dog, Mouse, Cat, Elephant };

    // The kind of a name ("lion", "croc", "crocodile", "rabbit", "dog", "mouse", "cat",
    // "elephant"). Returns false for any other name.
    static bool kindFromName(const std::string& name, Kind& kind);
    // Draws the whole animal fitted into the box (aspect kept, centred, feet on the box's bottom).
    static AnimalGeometry draw(cairo_t* cr, Kind kind, double x, double y, double w, double h,
                               const AnimalPose& pose, bool mirror = false);
    // Draws the animal with its body's unit origin (top centre) at (x, y) and `scale` pixels per
    // unit (the feet are 148 units down, the head's centre 50, the hips 110).
    static AnimalGeometry drawAt(cairo_t* cr, Kind kind, double x, double y, double scale,
                                 const AnimalPose& pose, bool mirror = false);
    // Draws only the head (with ears, mane or trunk) centred at (cx, cy), head radius r pixels.
    static void drawHead(cairo_t* cr, Kind kind, double cx, double cy, double r,
                         const AnimalPose& pose);
    // Width and height of the drawing in units (the fitted aspect).
    static void natural(Kind kind, double& w, double& h);

  private:
    static void body(cairo_t* cr, Kind kind, const AnimalPose& pose, double ink,
                     AnimalGeometry& geo);
    static void head(cairo_t* cr, Kind kind, const AnimalPose& pose, double ink);
};

}  // namespace assetgen
