/*
 * Supplies the dog's constant table to the shared game; vehicles are chosen by index from 0, so 1
 * means the motorcycle listed second.
 */
#include "video/DogLayer.h"

namespace {

const AnimalGameData kDogGame = {
    "s16pics",
    "s16bg.jpg",
    "s16dogtail1.png",
    {540, 268},
    {{"VehiclePubliccar.png", {306, 528}}, {"VehiclePublicmotorcycle.png", {723, 528}}},
    1,
    {0},
    "pubmotorcycle.mp3",
    "clickdog.wav",
    "s16word.png",
    {622, 652},
    {"s16dogtail", {1, 2, 3, 4, 5, 1}, 0.1f, 2},
    1.0f,
    {"s16doghead", {1, 2, 3, 1}, 0.1f, 2},
    false,
    {},
};

}  // namespace

DogLayer::DogLayer() : AnimalGameLayer(kDogGame) {}
