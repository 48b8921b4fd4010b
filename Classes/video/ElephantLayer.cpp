/*
 * Supplies the elephant's constant table to the shared game; its vehicles stand at y 164, the low
 * row that VehicleFatherLayer lights only at story position 15.
 */
#include "video/ElephantLayer.h"

namespace {

const AnimalGameData kElephantGame = {
    "s20elepics",
    "s20bg.jpg",
    "s20ele1.png",
    {535, 438},
    {{"VehiclePubliccar2.png", {180, 164}},
     {"VehiclePublictrain2.png", {520, 164}},
     {"VehiclePublicbicycle2.png", {860, 164}}},
    1,
    {0, 2},
    "pubtrain.mp3",
    "clickelephant.mp3",
    "s20word.png",
    {530, 112},
    {"s20ele", {1, 2, 3, 1, 2, 3, 1}, 0.2f, 1},
    -1.0f,
    {"s20elephoneno", {1, 2, 3, 1, 2, 3, 1}, 0.1f, 1},
    false,
    {},
};

}  // namespace

ElephantLayer::ElephantLayer() : AnimalGameLayer(kElephantGame) {}
