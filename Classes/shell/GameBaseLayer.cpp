/*
 * Carries an activity from its first set-up to the fade back to the menu. Back, the end of the
 * celebration and a story start all go through the same claim, so the first one decides and later
 * ones return at once. WinGame() puts up pictures and starts a timed sequence whose last step
 * comes back through WinAutoBack(). The atlas use that init() registers under the layer's address
 * is held until the destructor releases it.
 */
#include "shell/GameBaseLayer.h"

#include <limits>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Animation.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "shell/PersonalApi.h"
#include "shell/SceneRoutes.h"

bool GameBaseLayer::init() {
    autorelease();
    if (!engine::Layer::init()) return false;
    // The layer's address is the key of this use, and the destructor passes the same one. If the
    // base initialisation failed above, no use exists and that later release does nothing.
    PersonalApi::addPlist("s13winlionimg", this);

    engine::MenuItemSprite* back = engine::MenuItemSprite::create(
        engine::Sprite::create("uiback.png"), engine::Sprite::create("uiback.png"),
        [this](engine::Ref*) { buttonClicked(); });
    engine::Menu* menu = engine::Menu::create(back);
    if (menu) {
        menu->setPosition(960, 50);
        addChild(menu, 1000);
        // Never shown again: the way back is the Back key or the celebration.
        menu->setVisible(false);
    }
    return true;
}

void GameBaseLayer::keyLeftClicked() {}

void GameBaseLayer::keyRightClicked() {}

void GameBaseLayer::buttonClicked() {
    if (!claimSceneChange()) return;
    // Played only after the claim succeeds, so pressing Back repeatedly gives one sound and one
    // fade.
    engine::SoundEngine::shared().playEffect("basebackaudio.mp3");
    returnToMenu();
}

void GameBaseLayer::WinAutoBack() {
    if (!claimSceneChange()) return;
    returnToMenu();
}

void GameBaseLayer::leaveForStory() {
    if (!claimSceneChange()) return;  // already on its way out, its music stopped
    engine::SoundEngine::shared().stopBackgroundMusic();
}

void GameBaseLayer::returnToMenu() {
    engine::Scene* menu = createMenuScene();
    engine::Director::shared().replaceScene(engine::TransitionFade::create(0.3f, menu));
    engine::SoundEngine::shared().stopBackgroundMusic();
}

void GameBaseLayer::AddParticle() {
    engine::ParticleSystem* particle = engine::ParticleSystem::create("shopwin.plist");
    if (!particle) return;
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(512, 384);
    // Against the celebration's tag + 1000, a picture tagged 101 lies below the particles at 1101
    // and one tagged 103 above them at 1103.
    addChild(particle, 1102);
}

// The limit is compared before adding, so the sum is computed only when it fits: 103 gives 1103,
// 2147482647 gives exactly 2147483647, and anything larger is held at that value.
int GameBaseLayer::celebrationZOrder(int tag) {
    // A tag from the list may be any integer; tag + 1000 must not overflow.
    return tag > std::numeric_limits<int>::max() - 1000 ? std::numeric_limits<int>::max()
                                                        : tag + 1000;
}

void GameBaseLayer::WinGame() {
    engine::SoundEngine::shared().stopBackgroundMusic();
    engine::SoundEngine::shared().playEffect("tgfgameWin.mp3");

    // Kept in a named variable so that the parsed list outlives the loop over its entries.
    const engine::PlistValue list = engine::Plist::readAsset("gamebaseimagelist.plist");
    for (const engine::PlistValue& entry : list["baseList"].arrayItems()) {
        const int tag = entry["tag"].asInt();
        engine::Sprite* picture = engine::Sprite::create(entry["image-h"].asString());
        picture->setTag(tag);
        picture->setPosition(entry["x-hd"].asInt(), entry["y-hd"].asInt());
        addChild(picture, celebrationZOrder(tag));
        // Zero means no spin: tag 107 leaves it so and gets a frame animation instead, and
        // unlisted tags stand still.
        float degreesPerSecond = 0;
        switch (tag) {
            case 103:
                degreesPerSecond = -20;
                break;
            case 104:
                degreesPerSecond = 40;
                break;
            case 105:
                degreesPerSecond = -80;
                break;
            case 106:
                degreesPerSecond = 60;
                break;
            case 107:
                // Loops winlion1 to winlion4 at 0.1 s each, so one round takes 0.4 s when all four
                // frames are cached.
                init_Action_Rest("winlion", 4, picture, true, 0, 0.1f);
                break;
            default:
                break;
        }
        if (degreesPerSecond != 0) {
            // Each one-second turn starts from the angle the last one reached, so the spin is
            // continuous: 40 degrees per second makes a full circle in 9 s, and -80 makes one the
            // other way in 4.5 s.
            picture->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(1.0f, degreesPerSecond)));
        }
    }

    // The layer runs this itself, not one of the pictures. If Back or the story claims the way out
    // within the 3.5 s, the pending return no longer runs.
    runAction(engine::Sequence::create({
        engine::CallFunc::create([this] { AddParticle(); }),
        engine::DelayTime::create(3.5f),
        engine::CallFunc::create([this] { WinAutoBack(); }),
    }));
}

void GameBaseLayer::init_Action_Rest(const std::string& prefix, int count, engine::Node* target,
                                     bool repeat, int direction, float delay) {
    // A negative count must stop here, because the cast for reserve() would turn it into an
    // enormous size.
    if (!target || count <= 0) return;
    std::vector<int> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    // With count 4, direction 0 gives 1, 2, 3, 4 and any other direction gives 4, 3, 2, 1.
    for (int i = 0; i < count; ++i) numbers.push_back(direction == 0 ? i + 1 : count - i);
    engine::FiniteTimeAction* animation =
        PersonalApi::frameAnimation(prefix, numbers, delay, className());
    if (!animation) return;
    engine::FiniteTimeAction* once = engine::Sequence::create({animation});
    if (!once) return;
    if (repeat) {
        target->runAction(engine::RepeatForever::create(once));
    } else {
        target->runAction(once);
    }
}

void GameBaseLayer::onExit() {
    // The content is built in init() and not on entering, so a layer that has left the stage is
    // empty and cannot be put back as it was.
    removeAllChildrenWithCleanup(true);
    engine::Layer::onExit();
}

GameBaseLayer::~GameBaseLayer() {
    engine::log("GameBaseLayer::~GameBaseLayer");
    // Other activities register the same atlas under their own addresses, so the frames stay
    // cached while one of them still holds a use.
    PersonalApi::removePlist("s13winlionimg", this);
    // The subclasses' members are gone by now, but the children of a layer that never entered
    // (and the pool's last references) may still hold pictures: the purge waits a frame.
    PersonalApi::removeUnusedTexturesSoon();
}
