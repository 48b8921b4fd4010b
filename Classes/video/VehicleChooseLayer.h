#pragma once
// The choice screen between the story's episodes, over a curtain: replay the previous episode
// (not on the first screen), go on to the next (not after the parade), or back to the main menu.
// The buttons come in over 0.7 s and answer at once; a button is there only when its video is a
// story video. One choice is taken (a video the host took): further choices are ignored (logged
// once), but Back still leaves, since the host may never answer. Once the screen is on its way
// out (Back, or the host's answer), nothing else is taken. The remote's Enter and Right take the
// next button, which wears the focus ring; Left takes the previous one.

#include "engine/scene/Layer.h"
#include "nav/RemoteFocus.h"
#include "shell/SceneChangeGuard.h"

class VehicleChooseLayer : public engine::Layer, public RemoteFocus {
  public:
    // A new autoreleased choice screen, or null.
    static VehicleChooseLayer* create();
    // Reports the page view, sets exact fit, shows the curtain and brings in the buttons for the
    // story position; touches and keys on.
    bool init() override;
    // Exact fit again, then entering as every layer does.
    void onEnter() override;
    // One targeted handler at priority -2147483647 that does not swallow.
    void registerWithTouchDispatcher() override;
    // Back, previous or next by the button touched. Ignored while a host video plays; always
    // claims.
    bool onTouchBegan(engine::Touch* touch) override;
    // Back to the menu.
    void keyBackClicked() override;
    // The next episode, when there is a next button.
    void keyEnterClicked() override;
    // The same as Enter.
    void keyRightClicked() override;
    // The previous episode, when there is a previous button.
    void keyLeftClicked() override;

    // Adds the buttons present for the story position (previous tag 0, next tag 1, back tag 2) at
    // their start points and moves them in over 0.7 s.
    void playBackFinish();
    // Fades to a new main menu over 0.3 s and stops the music; the story position stays, a
    // video asked for and not answered is given up.
    void back();
    // The host answered this screen's video: the story's next screen takes its place, so Back
    // and the buttons take nothing more and the screen goes quiet.
    void leaveForStory();
    // Puts the focus ring on the next button, the one Enter takes, so that it comes in with it;
    // none when the screen has no next button.
    void changeFocus();
    // The next button, or null on the screen that has none.
    const engine::Node* remoteFocusNode() const override;

  protected:
    VehicleChooseLayer() = default;
    ~VehicleChooseLayer() override;

  private:
    // Lowers the story position by 6 and asks for that video.
    void previous();
    // Asks for the video of the story position.
    void next();
    // Asks the host for the video of the story position; once the host took it, the screen
    // takes no further choice.
    void askForVideo();
    // True (logged once) when the screen is on its way out or a choice was taken.
    bool choiceRefused();

    SceneChangeGuard sceneChange_;  // the way out: Back, or the host's answer
    SceneChangeGuard choice_;       // one video asked for
};
