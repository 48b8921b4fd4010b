/*
 * Shows a short waiting screen, then swaps in the scene that the shared `_targetScene` names. init
 * queues one delayed call to ReplaceMySecene, which reads that global only when it fires, so the
 * number must be set by then. The screen fit is changed on entry and again on exit.
 */
#include "routing/LoadingLayer.h"

#include "choose/ChooseVechicleScene.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "flashcard/VehicleFlashCardScene.h"
#include "puzzle/PuzzlePicScene.h"
#include "shell/Globals.h"
#include "shell/TargetScenes.h"
#include "study/StudyTargetScene.h"
#include "town/SmallTownScene.h"
#include "video/VideoPlayerManagerANDROID.h"

LoadingLayer* LoadingLayer::create() {
    auto* layer = new LoadingLayer();
    return engine::finishCreate(layer, layer->init());
}

bool LoadingLayer::init() {
    if (!engine::Layer::init()) return false;
    // No-border fills the screen and crops the excess: at 1920x1080 the scale is 1.875, leaving
    // 576 of the 768 design points visible in height.
    engine::Director::shared().getView()->setDesignResolutionSize(
        1024, 768, engine::ResolutionPolicy::NoBorder);

    engine::Sprite* picture = engine::Sprite::create("loading.png");
    picture->setPosition(512, 384);
    addChild(picture);

    engine::Label* label = engine::Label::create("Loading...", "Helvetica-Bold", 20);
    if (label) {
        label->setColor(engine::Color3B{255, 204, 0});
        label->setPosition(638, 404);
        addChild(label);
    }

    // Run on the layer itself, so that stopAllActions in leaveForStory can cancel it.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.6f),
        engine::CallFunc::create([this] { ReplaceMySecene(); }),
    }));
    return true;
}

void LoadingLayer::ReplaceMySecene() {
    engine::log("LoadingLayer::ReplaceMySecene target %d", _targetScene);
    engine::Scene* next = nullptr;
    switch (_targetScene) {
        case TargetVideoStory:
            // The loading screen stays up while the host plays the first story video.
            singleIntAndroid = 0;
            VideoPlayerManagerANDROID::sharedManagerANDROID()->playvideo();
            break;
        case TargetFlashCard:
            next = VehicleFlashCardScene::create();
            break;
        case TargetPuzzlePic:
            next = PuzzlePicScene::create();
            break;
        case TargetSmallTown:
            next = SmallTownScene::create();
            break;
        case TargetChooseVechicle:
            next = ChooseVechicleScene::create();
            break;
        case TargetStudyTarget:
            next = StudyTargetScene::create();
            break;
        default:
            break;
    }
    // Null after the video case, an unknown number or a failed create(); the loading screen then
    // stays, and the target is cleared all the same.
    if (next) engine::Director::shared().replaceScene(next);
    _targetScene = 0;
}

void LoadingLayer::leaveForStory() {
    // Without this the pending delay could still fire and act on the target during the story.
    stopAllActions();
    _targetScene = 0;
}

void LoadingLayer::onExit() {
    // Tied to leaving the stage, so it applies whichever route replaced this screen.
    engine::Director::shared().getView()->setDesignResolutionSize(
        1024, 768, engine::ResolutionPolicy::ExactFit);
    engine::Layer::onExit();
}
