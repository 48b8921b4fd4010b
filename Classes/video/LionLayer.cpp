/*
 * Supplies the lion's constant table to the shared game; reordering the vehicles means changing
 * the indices after them, where 0 is the bus and 1 and 2 the refusals.
 */
#include "video/LionLayer.h"

namespace {

const AnimalGameData kLionGame = {
    "s18pics",
    "s18bg.jpg",
    "s18lion1.png",
    {497, 311},
    {{"VehiclePublicbus2.png", {180, 562}},
     {"VehiclePublictrain2.png", {520, 562}},
     {"VehiclePubliccar2.png", {860, 562}}},
    0,
    {1, 2},
    "pubbus.mp3",
    "clicklion.wav",
    "s18word.png",
    {108, 650},
    {"s18lion", {1, 2, 3, 2, 1}, 0.2f, 1},
    0.6f,
    {"s18lionno", {1, 2, 3, 1, 2, 3, 1}, 0.1f, 1},
    false,
    {},
};

}  // namespace

LionLayer::LionLayer() : AnimalGameLayer(kLionGame) {}
