/*
 * Builds the main menu from a layout list, plays its entrance and turns touches and remote keys
 * into one change of screen. init makes the focus markers and the batch node, then the pictures
 * and buttons, and starts a chain of timed steps that find their nodes by tag. The same tags tie
 * the parts together: a button's tag is also its key in the route table and in the focus map. A
 * direction key ends the old button's pulse, stores the neighbour in focusTag_ and starts the new
 * pulse. Touch and Enter both end in pushLayer, where sceneChange_ lets one route through.
 */
#include "menu/UnitMenuLayer.h"

#include "Umeng/sendUmengMsg.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/EaseExponentialOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "nav/FocusGlide.h"
#include "nav/NavPositionNode.h"
#include "nav/NavPostionNodeMap.h"
#include "shell/CloseAppRequest.h"
#include "shell/Globals.h"
#include "shell/PersonalApi.h"
#include "shell/SceneRoutes.h"

namespace {

// What each button opens, and the event that the remote's Enter sends for it.
struct Route {
    // Equals the tag of the button's menu and of the item inside it.
    int tag;
    TargetScenes target;
    const char* event;
};

constexpr Route kRoutes[] = {
    {101, TargetVideoStory, "mainPage-ClickVideoPlayerManagerMenu"},
    {102, TargetFlashCard, "mainPage-ClickVehicleFlashCardMenu"},
    {103, TargetPuzzlePic, "mainPage-ClickPuzzlePicLayerMenu"},
    {104, TargetChooseVechicle, "mainPage-ClickChooseVechicleLayerMenu"},
    {105, TargetSmallTown, "mainPage-ClickSmallTownLayerMenu"},
    {106, TargetStudyTarget, "mainPage-ClickStudyTargetMenu"},
};

// Null for a tag outside 101 to 106; both callers then return before a sound plays or the scene
// changes.
const Route* routeFor(int tag) {
    for (const Route& route : kRoutes) {
        if (route.tag == tag) return &route;
    }
    return nullptr;
}

const char* const kClickSound = "pubBtnClickAudio.mp3";
const char* const kAppearSound = "btnAppearMusic.wav";

}  // namespace

UnitMenuLayer* UnitMenuLayer::create() {
    auto* layer = new UnitMenuLayer();
    return engine::finishCreate(layer, layer->init());
}

bool UnitMenuLayer::init() {
    if (!engine::Layer::init()) return false;
    sendUmengMsg("ZBMainMenuScene", UMengEventTypeBeginPage);
    cameFrom105_ = false;

    circleMarker_ = engine::Sprite::create("circle_focus.png");
    circleMarker_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    circleMarker_->setScale(0.8f);
    addChild(circleMarker_, 800111);
    longMarker_ = engine::Sprite::create("long_focus.png");
    longMarker_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    longMarker_->setScale(0.85f);
    addChild(longMarker_, 800111);

    // The batch node must exist before initScreenSprite runs, because addPicture drops its entries
    // without one.
    batch_ = PersonalApi::addBatchNode("unitMenu", this);
    initScreenSprite();

    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this] { SecondSpriteCome(); }),
    }));
    preloadAudio();

    setKeypadEnabled(true);
    // Comes after initScreenSprite, since the first focus needs button 102 to exist; without it
    // changeFocus only logs.
    setKeyPadAction();
    return true;
}

// The tag set here is the handle by which tvCome, DownBoard and BoardRotation find the picture
// later. The layout's y runs down from the top of a 768 high screen, so y 100 becomes 668.
void UnitMenuLayer::addPicture(const engine::PlistValue& entry) {
    if (!batch_) return;
    const int tag = entry["tag"].asInt();
    engine::Sprite* picture =
        engine::Sprite::createWithSpriteFrameName(entry["image-h"].asString());
    picture->setTag(tag);
    // In floats: a layout's y may be any int, and 768 - y must not overflow.
    picture->setPosition(float(entry["x-hd"].asInt()), 768.0f - float(entry["y-hd"].asInt()));
    batch_->addChild(picture, tag);
}

void UnitMenuLayer::initScreenSprite() {
    const engine::PlistValue layout = engine::Plist::readAsset("UnitMenuList.plist");
    publicList_ = layout["publicSprite"];
    secondList_ = layout["secondUnit"];

    const auto& entries = publicList_.arrayItems();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::PlistValue& entry = entries[i];
        // The order of the public list matters: its first two entries become pictures and the rest
        // become buttons, whatever their tags are.
        if (i < 2) {
            addPicture(entry);
            continue;
        }
        // The handler is a member of this class cast to the helper's general type, so the object
        // passed beside it has to be a UnitMenuLayer.
        PersonalApi::unitMenuButton(
            entry["image-n"].asString(), entry["image-h"].asString(),
            static_cast<PersonalApi::MenuHandler>(&UnitMenuLayer::buttonClicked), this,
            engine::Vec2(float(entry["x-hd"].asInt()), 768.0f - float(entry["y-hd"].asInt())),
            entry["tag"].asInt());
    }
    for (const engine::PlistValue& entry : secondList_.arrayItems()) addPicture(entry);
}

void UnitMenuLayer::SecondSpriteCome() {
    // These delays come on top of the 0.3 s spent in init. DownBoard and BoardRotation have no
    // delay between them, so the boards already turn while they fall.
    runAction(engine::Sequence::create({
        engine::CallFunc::create([this] { tvCome(); }),
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this] { btnCome(); }),
        engine::DelayTime::create(1.5f),
        engine::CallFunc::create([this] { DownBoard(); }),
        engine::CallFunc::create([this] { BoardRotation(); }),
        engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { btnEnable(); }),
    }));
}

void UnitMenuLayer::tvCome() {
    // Accepts null, so a tag that the layout lacks does not stop the other slides.
    auto slide = [](engine::Node* node, float x, float y) {
        if (!node) return;
        node->runAction(
            engine::EaseExponentialOut::create(engine::MoveTo::create(0.6f, engine::Vec2(x, y))));
    };
    if (batch_) {
        slide(batch_->getChildByTag(3), 271, 380);
        slide(batch_->getChildByTag(4), 243, 347);
    }
    // Button 101 is a child of the layer, not of the batch node, so it is moved separately, to the
    // same end point as picture 4.
    slide(getChildByTag(101), 243, 347);
}

// The menu and the item in it carry the same tag, so the number is looked up twice: among the
// layer's children, then among the menu's.
engine::Node* UnitMenuLayer::buttonItem(int tag) const {
    engine::Node* menu = getChildByTag(tag);
    return menu ? menu->getChildByTag(tag) : nullptr;
}

void UnitMenuLayer::btnCome() {
    for (int i = 0; i < 5; ++i) {
        const int tag = 102 + i;
        engine::Node* item = buttonItem(tag);
        if (!item) continue;
        auto* pop = engine::Sequence::create({
            engine::DelayTime::create(0.3f * static_cast<float>(i)),
            engine::Show::create(),
            engine::EaseElasticOut::create(engine::ScaleTo::create(0.3f, 1.0f)),
        });
        if (tag == 102) {
            // The first pop sounds when it ends; the others sound from their own sequences.
            pop = engine::Sequence::create({
                pop,
                engine::CallFunc::create([this] { btnComeMusic(); }),
            });
        }
        item->runAction(pop);
    }
    // These waits run on the layer rather than on the items, at 0.3 to 1.5 s, when the five pops
    // end. A button missing from the layout therefore does not silence its step.
    for (int i = 1; i <= 5; ++i) {
        runAction(engine::Sequence::create({
            engine::DelayTime::create(0.3f * static_cast<float>(i)),
            engine::CallFunc::create([this] { btnComeMusic(); }),
        }));
    }
}

void UnitMenuLayer::btnComeMusic() {
    engine::SoundEngine::shared().playEffect(kAppearSound);
}

// Each board starts where the layout put it and bounces to the fixed point in this table. A board
// whose tag changes in the layout must be changed here and in kTurns too.
void UnitMenuLayer::DownBoard() {
    engine::SoundEngine::shared().playEffect("boardown.mp3");
    engine::SoundEngine::shared().playEffect("wheelora.mp3");
    if (!batch_) return;
    static const struct {
        int tag;
        float x, y;
    } kBoards[] = {{5, 495, 663}, {6, 678, 675}, {7, 685, 633}, {8, 474, 608}, {9, 422, 589}};
    for (const auto& board : kBoards) {
        engine::Node* node = batch_->getChildByTag(board.tag);
        if (!node) continue;
        node->runAction(engine::EaseBounceOut::create(
            engine::MoveTo::create(0.5f, engine::Vec2(board.x, board.y))));
    }
}

void UnitMenuLayer::BoardRotation() {
    if (!batch_) return;
    // The speed is degrees over seconds: board 6 turns at -25 degrees a second, board 7 at 160, a
    // full turn in 2.25 s. Board 5 is not listed and does not turn.
    static const struct {
        int tag;
        float seconds, degrees;
    } kTurns[] = {{6, 0.2f, -5}, {7, 0.05f, 8}, {8, 0.05f, 8}, {9, 0.2f, -5}};
    for (const auto& turn : kTurns) {
        engine::Node* node = batch_->getChildByTag(turn.tag);
        if (!node) continue;
        node->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(turn.seconds, turn.degrees)));
    }
}

// Enables the menu, not the item inside it; a missing child or one that is no Menu is passed over.
void UnitMenuLayer::btnEnable() {
    for (int tag : {102, 103, 104, 105, 106, 101}) {
        auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(tag));
        if (menu) menu->setEnabled(true);
    }
}

// Keep this list equal to the one in unloadAudio, which the destructor calls.
void UnitMenuLayer::preloadAudio() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    sound.preloadEffect("backhome.mp3");
    sound.preloadEffect(kClickSound);
    sound.preloadEffect("wheelora.mp3");
}

void UnitMenuLayer::unloadAudio() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    sound.unloadEffect("backhome.mp3");
    sound.unloadEffect(kClickSound);
    sound.unloadEffect("wheelora.mp3");
}

// The order is fixed: the neighbours need the map, and changeFocus needs the tag that
// setFocusNodeNeighbour stores. focusMap_ holds its own reference because the map comes back
// autoreleased.
void UnitMenuLayer::setKeyPadAction() {
    focusMap_ = NavPostionNodeMap::create();
    setFocusNodeNeighbour();
    changeFocus();
}

void UnitMenuLayer::setFocusNodeNeighbour() {
    if (engine::Node* story = getChildByTag(101)) story->setVisible(false);
    focusTag_ = 102;
    if (!focusMap_) return;
    // Top row 102 103, middle row 104 105, the wide 106 below; up, down, left, right.
    focusMap_->addPositionNode(NavPositionNode::createWithNeighbour(102, 102, 104, 102, 103));
    // A neighbour equal to the node's own tag keeps the focus in place at an edge: Right on 103
    // gives 103.
    focusMap_->addPositionNode(NavPositionNode::createWithNeighbour(103, 103, 105, 102, 103));
    focusMap_->addPositionNode(NavPositionNode::createWithNeighbour(104, 102, 106, 104, 105));
    focusMap_->addPositionNode(NavPositionNode::createWithNeighbour(105, 103, 106, 104, 105));
    // Up from here names 104; keyUpClicked replaces that with 105 when the focus came from 105.
    focusMap_->addPositionNode(NavPositionNode::createWithNeighbour(106, 104, 106, 106, 106));
}

// The pulse repeats for ever, 0.7 s out and 1.0 s in, so the caller must have stopped the earlier
// one with stopActionByTag; otherwise a second pulse would run on the same button.
void UnitMenuLayer::changeFocus() {
    engine::log("UnitMenuLayer::changeFocus %d", focusTag_);
    engine::Node* focused = getChildByTag(focusTag_);
    if (!focused) {
        engine::log("focused_sp is null");
        return;
    }
    focused->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::FadeOut::create(0.7f),
        engine::FadeIn::create(1.0f),
    })));
    // The wide button has the long marker, which is set in place at once; the other four share the
    // ring, which glides for 0.2 s.
    if (focused->getTag() == 106) {
        longMarker_->setVisible(true);
        circleMarker_->setVisible(false);
        longMarker_->setPosition(focused->getPosition());
    } else {
        longMarker_->setVisible(false);
        circleMarker_->setVisible(true);
        // keyUpClicked clears the flag before it calls here, so the ring also glides on the way
        // from 106 back to 105.
        if (!cameFrom105_) {
            FocusGlide::to(circleMarker_, 0.2f, focused->getPosition() + engine::Vec2(-2, 2));
        }
    }
}

const engine::Node* UnitMenuLayer::remoteFocusNode() const {
    return buttonItem(focusTag_);
}

// Must run before focusTag_ changes, since it acts on the button that the tag still names. The
// pulse runs on the menu and the entrance pop on the item inside, so a key pressed during the
// entrance does not cut the pop short.
void UnitMenuLayer::stopActionByTag() {
    engine::Node* focused = getChildByTag(focusTag_);
    if (!focused) {
        engine::log("sprite is null");
        return;
    }
    focused->stopAllActions();
    focused->runAction(engine::FadeIn::create(1.0f));
}

void UnitMenuLayer::buttonClicked(engine::Ref* sender) {
    // Asked before anything else, so a press after a route was taken plays no sound.
    if (sceneChange_.refused(className())) return;
    backLevel = 2;
    auto* item = dynamic_cast<engine::Node*>(sender);
    const Route* route = item ? routeFor(item->getTag()) : nullptr;
    if (!route) return;
    engine::SoundEngine::shared().playEffect(kClickSound);
    pushLayer(route->target);
}

void UnitMenuLayer::pushLayer(TargetScenes target) {
    // From here the menu is quiet: its entrance and focus steps stop, and it takes no input.
    if (!sceneChange_.claim(*this)) return;
    // createLoadingScene takes no argument, so the target travels in this global and must be set
    // first.
    _targetScene = target;
    engine::Director::shared().replaceScene(createLoadingScene());
}

// The claim's result is not needed, because no scene is replaced here.
void UnitMenuLayer::leaveForStory() {
    sceneChange_.claim(*this);
}

void UnitMenuLayer::keyBackClicked() {
    engine::log("UnitMenuLayer::keyBackClicked");
    requestCloseApp(HostCallWording::Announced);
}

// The lookup gives -1 when the map has no node for the tag, and the focus then stays. changeFocus
// runs even if the focus has not moved, because stopActionByTag has just ended the pulse and it
// has to start again.
void UnitMenuLayer::keyLeftClicked() {
    engine::log("UnitMenuLayer::keyLeftClicked");
    stopActionByTag();
    const int next = focusMap_ ? focusMap_->getPositionNodeLeftTag(focusTag_) : -1;
    if (next != -1) focusTag_ = next;
    changeFocus();
}

void UnitMenuLayer::keyRightClicked() {
    engine::log("UnitMenuLayer::keyRightClicked");
    stopActionByTag();
    const int next = focusMap_ ? focusMap_->getPositionNodeRightTag(focusTag_) : -1;
    if (next != -1) focusTag_ = next;
    changeFocus();
}

// Does not wait for btnEnable, so it works during the entrance. The event goes out only once the
// guard has let the press through.
void UnitMenuLayer::keyEnterClicked() {
    engine::log("UnitMenuLayer::keyEnterClicked %d", focusTag_);
    const Route* route = routeFor(focusTag_);
    if (!route) return;
    if (sceneChange_.refused(className())) return;
    sendUmengMsg(route->event, UMengEventTypeEvent);
    engine::SoundEngine::shared().playEffect(kClickSound);
    pushLayer(route->target);
}

void UnitMenuLayer::keyUpClicked() {
    engine::log("UnitMenuLayer::keyUpClicked");
    stopActionByTag();
    const int next = focusMap_ ? focusMap_->getPositionNodeUpTag(focusTag_) : -1;
    if (next != -1) focusTag_ = next;
    // Going 105, Down, Up: the map answers 104 for 106, the flag turns that into 105 and is used
    // up.
    if (cameFrom105_) {
        focusTag_ = 105;
        cameFrom105_ = false;
    }
    changeFocus();
}

void UnitMenuLayer::keyDownClicked() {
    engine::log("UnitMenuLayer::keyDownClicked");
    stopActionByTag();
    // Noted while focusTag_ is still the old button. Down from 104 leaves the flag false, so Up
    // then follows the map back to 104.
    if (focusTag_ == 105) cameFrom105_ = true;
    const int next = focusMap_ ? focusMap_->getPositionNodeDownTag(focusTag_) : -1;
    if (next != -1) focusTag_ = next;
    changeFocus();
}

// Ends the page view that init began, and gives back the sounds and the atlas that init loaded.
UnitMenuLayer::~UnitMenuLayer() {
    sendUmengMsg("ZBMainMenuScene", UMengEventTypeEndPage);
    unloadAudio();
    PersonalApi::removePlist("unitMenu", this);
    engine::TextureCache::shared().removeAllTextures();
    publicList_ = engine::PlistValue();
    secondList_ = engine::PlistValue();
    focusMap_.reset();
}
