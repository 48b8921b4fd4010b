/*
 * Leaves the choice of opening scene to createMenuScene, nulls included.
 */
#include "routing/FirstScene.h"

#include "shell/SceneRoutes.h"

engine::Scene* createFirstScene() {
    return createMenuScene();
}
