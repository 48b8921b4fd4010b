#pragma once
// The first scene, which the host's nativeCallback runs after the launch video.

namespace engine {
class Scene;
}

// Makes the first scene (autoreleased), or null when it cannot be made.
engine::Scene* createFirstScene();
