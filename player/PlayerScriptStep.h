#pragma once
// One step of a player script.

#include <string>

struct PlayerScriptStep {
    enum class Kind {
        Wait,      // seconds: run frames of 1/60 s for that long
        Tap,       // x, y: a finger down and up at a surface pixel (origin top left)
        Drag,      // x, y to x2, y2 over seconds: a finger moved in frames of 1/60 s
        Press,     // x, y: a finger down at a surface pixel, held until a Release
        Move,      // x, y over seconds: the held finger moved there in frames of 1/60 s
        Release,   // x, y: the held finger up at a surface pixel
        Key,       // key: a remote key by name (enter, back, menu, up, down, left, right, 0..9)
        Snapshot,  // name: the frame saved as NN-name.png in the output folder
        Describe,  // the scene description printed to standard output
        Open,      // name: a screen opened directly (PlayerScreens)
    };
    Kind kind = Kind::Wait;
    double seconds = 0;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    std::string key;
    std::string name;
    int line = 0;  // where it stands in the script, for messages
};
