/*
 * The mouse game's table and the constructor that hands it to the shared play.
 */
#include "video/MouseGameLayer.h"

namespace {

const AnimalGameData kMouseGame = {
    "s15pics",
    "s15bg.jpg",
    "s15mouseturn1.png",
    {496, 303},
    {{"VehiclePublicbicycle.png", {306, 528}}, {"VehiclePublicmotorcycle.png", {723, 528}}},
    0,
    {1},
    "pubbicycle.mp3",
    "clickmouse.wav",
    "s15word.png",
    {402, 652},
    {"s15mouseturn", {1, 2, 3, 4, 1, 2, 3, 4, 1}, 0.2f, 1},
    1.0f,
    {"s15mousehead", {1, 2, 3, 1, 2, 3, 1}, 0.1f, 1},
    true,
    {512, 303},
};

}  // namespace

// The base keeps a reference, not a copy, so the table must outlive the layer.
MouseGameLayer::MouseGameLayer() : AnimalGameLayer(kMouseGame) {}
