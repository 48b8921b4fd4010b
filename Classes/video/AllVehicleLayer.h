#pragma once
// The closing game of the video story: two parades of the six vehicles roll across a landscape,
// the near one from the left at once, the far one from the right 15.3 s later. Each vehicle shows
// its word and speaks its name as it passes the middle, and again when touched. When the far
// parade's train has left the screen (37.3 s) the story asks the host for video 19.

#include <string>

#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}  // namespace engine

class AllVehicleLayer : public engine::Layer {
  public:
    // A new autoreleased parade layer, or null.
    static AllVehicleLayer* create();
    // The scenery of "s21pics.plist", the left parade, the right parade 15.3 s later; touches on.
    bool init() override;
    // The looping music "s21backgroundmusic.mp3" (on the first entry only), keys on, then
    // entering as every layer does.
    void onEnter() override;
    // Drops the atlas frames and the textures nothing uses, stops the music, then leaves.
    void onExit() override;
    // One targeted handler at priority -2147483647 that does not swallow.
    void registerWithTouchDispatcher() override;
    // The first vehicle hit (the near parade first, the far one once it is in) repeats its word
    // and name unless its word is showing. Ignored while a host video plays; always claims.
    bool onTouchBegan(engine::Touch* touch) override;
    // The close-app request; the parade goes on until the host answers.
    void keyBackClicked() override;

    // Starts the near parade (tags 1 to 6).
    void animalsLeftIn();
    // Starts the far parade (tags 11 to 16, mirrored but for the train) and lets it take touches.
    void animalsRightIn();
    // Gives the vehicle its word (but the train, whose word its parade adds), runs its frames
    // "s12<name><n>.png" forever and drives it through the middle and off the screen.
    void animationWithSprite(engine::Sprite* sprite, int frameCount, const std::string& name,
                             bool fromLeft);
    // Adds the hidden word "s21word<name>.png" to the vehicle, tag 6, at the vehicle's offset.
    void addWordIn(engine::Sprite* sprite, const std::string& name);
    // The middle pass: shows the vehicle's word for 1 s and plays its name by its tag modulo 10.
    void playSoundAndShowWord(engine::Node* sprite);
    // Hides the sprite.
    void blockHiddle(engine::Node* sprite);
    // Stops every action of the sprite and removes it from its parent with clean-up.
    void blockFound(engine::Node* sprite);
    // Plays the name of vehicle type 1 (bicycle) to 6 (train); any other type plays nothing.
    void playSound(int type);
    // Asks the host for the next story video, adds 1 to the story position and stops the music
    // 1 s later.
    void gameComplete();
    // Stops the background music.
    void stopAllMusic();

    // True once the far parade has started.
    bool isRightParadeIn() const { return rightParadeIn; }

  protected:
    AllVehicleLayer() = default;
    // A layer that never entered the stage (a second scene change in the same frame replaced
    // it first) drops the atlas frames it loaded, as leaving the stage would have.
    ~AllVehicleLayer() override;

  private:
    // Makes the six vehicles of a parade, tagged 1 to 6 (near, from the left) or 11 to 16 (far,
    // from the right), and sets them driving; the train's word comes last.
    void addParade(bool fromLeft);
    // Adds a hidden word frame to the vehicle at the offset, tag 6.
    void addHiddenWord(engine::Sprite* vehicle, const std::string& frame,
                       const engine::Vec2& offset);
    // Shows the word of a vehicle (its child with tag 6) and hides it 1 s later.
    void showWordFor(engine::Node* vehicle);
    // Tests the vehicles tagged from `first` to first + 5; true when one was hit.
    bool touchParade(int first, const engine::Vec2& point);

    bool rightParadeIn = false;
    bool entered_ = false;
};
