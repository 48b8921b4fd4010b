#pragma once
// The screens a tester opens directly (--open NAME, the script's `open NAME`): the menu, each
// activity through the loading screen exactly as the menu's buttons route there, the video story
// through its destination 1 (the menu keeps its button hidden, so no input reaches it), and the
// parents' reading page, which no route reaches at all: its scene is made and run as is.

#include <string>
#include <vector>

class PlayerScreens {
  public:
    // The names, in the order the help lists them: menu, cards, puzzle, town, choose, study,
    // parents, story.
    static const std::vector<std::string>& names();
    // The names joined with ", " (for messages and the help).
    static std::string nameList();
    // True for one of names().
    static bool isName(const std::string& name);
    // Opens the screen in place of the running one. Activities and the story go through the
    // loading screen (0.6 s; the story then waits for the host's video 0); the menu and the
    // parents' page replace the running scene at once. False, logged, for an unknown name.
    static bool open(const std::string& name);
};
