#pragma once
// What one animal game of the video story is made of: its atlas, pictures and places, the right
// and wrong vehicles, its sounds and the animal's two frame animations. Each game layer holds one
// of these as a constant table.

#include <vector>

#include "engine/base/Vec2.h"

// A frame animation of an animal: the frames "<prefix><n>.png" in the order given, each shown
// `perFrame` seconds, the whole run `times` times.
struct AnimalAnimation {
    const char* prefix;
    std::vector<int> frames;
    float perFrame;
    int times;
};

// A vehicle to choose from: its picture and its place; its tag is its index in the list.
struct AnimalGameVehicle {
    const char* picture;
    engine::Vec2 position;
};

struct AnimalGameData {
    const char* atlas;  // base name: frames "<atlas>.plist" on "<atlas>.pvr.ccz"
    const char* background;
    const char* animalFrame;  // the animal's first frame
    engine::Vec2 animalPosition;
    std::vector<AnimalGameVehicle> vehicles;  // tags 0, 1, 2 from left to right
    int rightTag;
    std::vector<int> wrongTags;  // in the order a touch tests them
    const char* vehicleSound;    // the right vehicle's name
    const char* animalSound;
    const char* wordFrame;
    engine::Vec2 wordPosition;
    AnimalAnimation wait;
    // Seconds between the wait animation's two animal sounds; negative for one sound only.
    float animalSoundGap;
    AnimalAnimation wrong;
    // The mouse: its wrong animation first stands it at wrongPosition and its wait animation
    // back at animalPosition, and every touch of a wrong vehicle sounds, animating or not.
    bool mouseMoves;
    engine::Vec2 wrongPosition;
};
