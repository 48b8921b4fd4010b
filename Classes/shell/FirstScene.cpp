#include "shell/FirstScene.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

engine::Scene* createFirstScene() {
    // Until the main menu takes its place: a plain scene that names the app.
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (engine::Label* title = engine::Label::create("Wheelora", "Helvetica-Bold", 64)) {
        title->setPosition(512, 384);
        scene->addChild(title);
    }
    return scene;
}
