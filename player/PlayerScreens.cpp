#include "PlayerScreens.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "shell/Globals.h"
#include "shell/SceneRoutes.h"
#include "shell/TargetScenes.h"
#include "study/ParentsReadScene.h"

namespace {

struct Screen {
    const char* name;
    int target;  // a TargetScenes value, or 0 for the screens that are made directly
};

const Screen kScreens[] = {
    {"menu", TargetNone},      {"cards", TargetFlashCard},       {"puzzle", TargetPuzzlePic},
    {"town", TargetSmallTown}, {"choose", TargetChooseVechicle}, {"study", TargetStudyTarget},
    {"parents", TargetNone},   {"story", TargetVideoStory},
};

}  // namespace

const std::vector<std::string>& PlayerScreens::names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (const Screen& s : kScreens) v.push_back(s.name);
        return v;
    }();
    return all;
}

std::string PlayerScreens::nameList() {
    std::string out;
    for (const std::string& n : names()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

bool PlayerScreens::isName(const std::string& name) {
    for (const Screen& s : kScreens)
        if (name == s.name) return true;
    return false;
}

bool PlayerScreens::open(const std::string& name) {
    const Screen* screen = nullptr;
    for (const Screen& s : kScreens)
        if (name == s.name) screen = &s;
    if (!screen) {
        engine::log("player: no screen named '%s'", name.c_str());
        return false;
    }
    engine::log("player: opening the screen '%s'", name.c_str());
    engine::Director& director = engine::Director::shared();
    if (screen->target != TargetNone) {
        // What the menu's pushLayer does: the destination, then the loading screen at once.
        _targetScene = screen->target;
        director.replaceScene(createLoadingScene());
    } else if (name == "menu") {
        director.replaceScene(createMenuScene());
    } else {
        // The parents' page has no factory: its scene is made as a caller of its init would.
        auto* scene = new ParentsReadScene();
        scene->autorelease();
        if (!scene->init()) {
            engine::log("player: the parents' reading page does not initialise");
            return false;
        }
        director.replaceScene(scene);
    }
    return true;
}
