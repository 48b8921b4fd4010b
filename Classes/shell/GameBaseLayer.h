#pragma once
// The base of the activity layers that the main menu opens: it manages its own autorelease, gives
// the way back to the menu, the win celebration with its automatic return, the numbered frame
// animation, and empties the layer when it leaves the stage.

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/Layer.h"
#include "shell/SceneChangeGuard.h"

class GameBaseLayer : public engine::Layer {
  public:
    // Puts the layer into the autorelease pool first (its scene creates it with plain `new`), then
    // initialises it: the "winlion" frames and a hidden back button. False only when the engine
    // layer cannot initialise; the pool then frees the layer.
    bool init() override;
    // The remote's Left key: nothing here.
    void keyLeftClicked() override;
    // The remote's Right key: nothing here.
    void keyRightClicked() override;

    // Returns to a new main menu with the back sound (0.3 s fade; the music stops).
    // Does nothing once the layer has asked for a scene change (logged once).
    void buttonClicked();
    // Returns to a new main menu without a sound (0.3 s fade; the music stops).
    // Does nothing once the layer has asked for a scene change (logged once).
    void WinAutoBack();
    // The host started the video story over this activity: leaves as Back does (the way out is
    // claimed, the music stops), without the sound and without a menu.
    void leaveForStory();
    // Plays the win celebration from "gamebaseimagelist.plist" and returns to the menu 3.5 s later.
    void WinGame();
    // The z-order of a celebration picture with the given tag: tag + 1000, at most the top of int.
    static int celebrationZOrder(int tag);
    // Adds the self-removing win particle effect at the screen centre, z 1102.
    void AddParticle();
    // Runs on target the frame animation "<prefix><n>.png", n = 1..count (direction 0) or
    // count..1 (any other direction), delay seconds per frame, forever when repeat is set.
    // Frames missing from the sprite-frame cache are left out, each logged under the layer's
    // class name; with none found nothing runs.
    void init_Action_Rest(const std::string& prefix, int count, engine::Node* target, bool repeat,
                          int direction, float delay);

    // Removes every child with clean-up, then leaves the stage as every layer does.
    void onExit() override;

  protected:
    GameBaseLayer() = default;
    ~GameBaseLayer() override;

    // True for the layer's first scene change; false, logged once, for every later one. Every
    // way out of an activity asks this first, so only one next scene is ever built. From the
    // first claim the layer is quiet: no touch, no key, no pending timed step runs any more.
    bool claimSceneChange() { return sceneChange_.claim(*this); }

  private:
    // A fresh main menu through a 0.3 s fade; stops the background music.
    void returnToMenu();

    SceneChangeGuard sceneChange_;
};
