#pragma once
// The main menu: a small town with a television, signboards and the activity buttons 102 to 106
// (101, the video story, is built but kept hidden). Builds itself from "UnitMenuList.plist",
// plays a timed entrance, and is played by touch (from 2.6 s) or by the remote (at once), through
// a focus that moves over the five visible buttons.

#include "engine/assets/PlistValue.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "nav/RemoteFocus.h"
#include "shell/SceneChangeGuard.h"
#include "shell/TargetScenes.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine
class NavPostionNodeMap;

class UnitMenuLayer : public engine::Layer, public RemoteFocus {
  public:
    // A new autoreleased menu layer, or null.
    static UnitMenuLayer* create();
    // Reports the page view, builds the screen, starts the entrance, preloads the sounds and sets
    // up the remote with the focus on 102.
    bool init() override;

    // Builds the pictures and buttons from "UnitMenuList.plist" (y measured from the top).
    void initScreenSprite();

    // Entrance steps, run from action sequences: television at 0.3 s, buttons pop from 0.6 s,
    // boards drop and turn at 2.1 s, buttons take touches from 2.6 s.
    void SecondSpriteCome();
    void tvCome();
    void btnCome();
    // Plays "btnAppearMusic.wav".
    void btnComeMusic();
    void DownBoard();
    void BoardRotation();
    void btnEnable();

    // Preloads the menu's sound effects.
    void preloadAudio();
    // Unloads them.
    void unloadAudio();

    // Sets up the remote: the focus map, the neighbours, and the focus on 102.
    void setKeyPadAction();
    // Hides the video-story button, focuses 102 and declares the five buttons' neighbours.
    void setFocusNodeNeighbour();
    // Pulses the focused button and moves the matching focus marker to it.
    void changeFocus();
    // Ends the focused button's pulse: stops its actions and fades it back in over 1 s.
    // Logs "sprite is null" when there is no such button.
    void stopActionByTag();
    using engine::Node::stopActionByTag;

    // The touch handler of every button; sender is the pressed item.
    void buttonClicked(engine::Ref* sender);
    // Records the destination and replaces the menu with the loading screen at once.
    void pushLayer(TargetScenes target);
    // The host started the video story over the menu: its one route is taken by the story, and
    // it goes quiet as on any route.
    void leaveForStory();

    // Remote keys.
    void keyBackClicked() override;
    void keyLeftClicked() override;
    void keyRightClicked() override;
    void keyEnterClicked() override;
    void keyUpClicked() override;
    void keyDownClicked() override;

    // The tag of the button with the remote focus.
    int getFocusTag() const { return focusTag_; }
    // True when the focus went down from 105 to 106 (Up then returns to 105).
    bool cameFrom105() const { return cameFrom105_; }
    // The focused button's item (what moves and what a touch hits), or null.
    const engine::Node* remoteFocusNode() const override;

  protected:
    UnitMenuLayer() = default;
    ~UnitMenuLayer() override;

  private:
    // Adds a picture entry of the layout list to the batch node, at z = its tag.
    void addPicture(const engine::PlistValue& entry);
    // The moving part of a button: the item inside the button's menu.
    engine::Node* buttonItem(int tag) const;

    engine::SpriteBatchNode* batch_ = nullptr;  // a child of the layer
    engine::PlistValue publicList_;
    engine::PlistValue secondList_;
    int focusTag_ = 102;
    engine::RefPtr<NavPostionNodeMap> focusMap_;
    engine::Sprite* circleMarker_ = nullptr;  // children of the layer
    engine::Sprite* longMarker_ = nullptr;
    bool cameFrom105_ = false;
    SceneChangeGuard sceneChange_;  // one route per menu: a second would build a second screen
};
