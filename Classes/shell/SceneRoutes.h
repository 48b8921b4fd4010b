#pragma once
// The two screens that the shell's base and the main menu open without knowing the activities: a
// fresh main menu and the loading screen. They are declared here, beside the base, and defined by
// the router (routing/), which includes the activities; so nothing that the activities
// include depends on them.

namespace engine {
class Scene;
}

// A new autoreleased main-menu scene, or null when it cannot be made.
engine::Scene* createMenuScene();
// A new autoreleased loading scene, which opens the destination in `_targetScene`; null when it
// cannot be made.
engine::Scene* createLoadingScene();
