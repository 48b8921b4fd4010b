/*
 * Supplies a UnitMenuScene as the first scene to run.
 */
#include "shell/FirstScene.h"

#include "menu/UnitMenuScene.h"

engine::Scene* createFirstScene() {
    return UnitMenuScene::create();
}
