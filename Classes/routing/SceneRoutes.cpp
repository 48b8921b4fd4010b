// The router's definitions of the screens that shell/SceneRoutes.h declares.
#include "shell/SceneRoutes.h"

#include "menu/UnitMenuScene.h"
#include "routing/LoadingScene.h"

engine::Scene* createMenuScene() {
    return UnitMenuScene::create();
}

engine::Scene* createLoadingScene() {
    return LoadingScene::create();
}
