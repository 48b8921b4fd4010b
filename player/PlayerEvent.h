#pragma once
// One line of a recorded run (run.jsonl): what the player handed the library in one frame, in
// the order it did. The inputs are the calls a host makes on EngineHost (touches in surface
// pixels, remote key codes, background and foreground) and the host's answers on the game's
// entry points (nativeCallback, nativeChangeScene, nativeSetTouch, nativecloseApp,
// nativecancleCloseApp); besides them the player's own acts that change what a run shows (a
// screen opened directly, the hit boxes shown or hidden, a screenshot taken), the checks that a
// replay compares, and the end of the run.
//
// As JSON: {"f": FRAME, "op": OP, ...fields of the op}. FRAME counts the frames run before the
// event; an event of frame f happens after f frames and before frame f + 1.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct PlayerEvent {
    long frame = 0;
    std::string op;
    int id = 0;                 // touchesBegin, touchesEnd: the finger
    float x = 0, y = 0;         // touchesBegin, touchesEnd: surface pixels
    std::vector<int> ids;       // touchesMove, touchesCancel
    std::vector<float> xs, ys;  // touchesMove, touchesCancel
    int code = 0;               // keyDown: the Android key code
    std::string name;           // open: the screen; snapshot: the file name
    bool on = false;            // hitBoxes
    std::string scene, digest;  // check: the running scene's class, the description's digest
    // check, when `explained`: the JSON patch from the previous check's description to this
    // one's, and the sound calls since the previous check ("op file"), which let a replay name
    // what differs
    bool explained = false;
    nlohmann::json patch;
    std::vector<std::string> sounds;

    // The event as its JSON object.
    nlohmann::ordered_json toJson() const;
    // The event of a JSON object; empty when the op is unknown or a field is missing or of the
    // wrong type (`error` says which).
    static std::optional<PlayerEvent> fromJson(const nlohmann::json& value, std::string* error);
    // True for the ops that are inputs the replay hands the host (everything but check,
    // snapshot and end).
    bool isInput() const;
};
