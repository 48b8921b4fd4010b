/*
 * Supplies the cat's constant table to the shared game; the table has static storage because
 * AnimalGameLayer keeps only a reference to it.
 */
#include "video/CatLayer.h"

namespace {

const AnimalGameData kCatGame = {
    "s17pics",
    "s17bg.jpg",
    "s17catclick1.png",
    {456, 252},
    {{"VehiclePublicmotorcycle.png", {306, 528}}, {"VehiclePubliccar.png", {723, 528}}},
    1,
    {0},
    "pubcar.mp3",
    "clickcat.wav",
    "s17word.png",
    {622, 662},
    {"s17catclick", {1, 2, 1, 2, 1}, 0.2f, 1},
    0.5f,
    {"s17action", {1, 2, 3, 1, 2, 3, 1}, 0.1f, 1},
    false,
    {},
};

}  // namespace

CatLayer::CatLayer() : AnimalGameLayer(kCatGame) {}
