#pragma once
// A player script: the steps of a headless run, one per line.
//
//   # a comment; blank lines are skipped
//   wait 2.5                 run frames for 2.5 s
//   tap 512 384              a tap at a surface pixel (origin top left)
//   drag 100 600 400 600 0.5 a drag, optional duration (default 0.25 s)
//   press 512 384            a finger down and held (snapshots see what a held finger does)
//   move 600 300 0.5         the held finger moved there, optional duration (default 0.25 s)
//   release 512 384          the held finger up
//   key enter                enter, back, menu, up, down, left, right, or a digit 0..9
//   snapshot menu            saves NN-menu.png (NN counts the snapshots from 01)
//   describe                 prints the scene description
//   open puzzle              opens a screen directly (PlayerScreens: menu, cards, puzzle, town,
//                            choose, study, parents, story)

#include <optional>
#include <string>
#include <vector>

#include "PlayerHost.h"
#include "PlayerScriptStep.h"

class PlayerScript {
  public:
    // Parses a script. Empty on the first bad line; `error` then says which line and why.
    static std::optional<PlayerScript> parse(const std::string& text, std::string* error);
    // Reads and parses a script file; empty when it cannot be read or parsed (`error` says why).
    static std::optional<PlayerScript> load(const std::string& path, std::string* error);

    // The parsed steps, in script order.
    const std::vector<PlayerScriptStep>& steps() const { return steps_; }

    // Plays every step on the host, saving snapshots into outDir. Stops early when the engine
    // ends. Returns the paths of the snapshots written; a snapshot that fails is reported on
    // standard error and left out.
    std::vector<std::string> run(PlayerHost& host, const std::string& outDir) const;

    // The frame length of scripted time.
    static constexpr double kFrame = PlayerHost::kFrame;

  private:
    std::vector<PlayerScriptStep> steps_;
};
