/*
 * Supplies the crocodile's constant table to the shared game; its vehicle points repeat the glow
 * points VehicleFatherLayer uses at story position 12, so change both together.
 */
#include "video/CrocLayer.h"

namespace {

const AnimalGameData kCrocodileGame = {
    "s19crocpics",
    "s19bg.jpg",
    "s19croc1.png",
    {673, 198},
    {{"VehiclePubliccar2.png", {180, 562}},
     {"VehiclePublicplane2.png", {520, 562}},
     {"VehiclePublicmotorcycle2.png", {860, 562}}},
    1,
    {0, 2},
    "pubplane.mp3",
    "clickcroc.wav",
    "s19word.png",
    {520, 650},
    {"s19croc", {1, 2, 1, 2, 1}, 0.2f, 1},
    0.6f,
    {"s19crocno", {1, 2, 3, 1, 2, 3, 1}, 0.1f, 1},
    false,
    {},
};

}  // namespace

CrocLayer::CrocLayer() : AnimalGameLayer(kCrocodileGame) {}
