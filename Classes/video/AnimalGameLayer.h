#pragma once
// The play of an animal game, the same for all six and driven by the game's table: the
// background, the animal and the vehicles on their glows; touching the animal plays its wait
// animation, a wrong vehicle its refusal, the right vehicle the answer (word, particles, the
// vehicle's name, the air animation) and 3.45 s later the request for the next video. The remote
// plays it too: the direction keys walk the focus over the vehicles and Enter is a touch at the
// focused one. Back asks the host to close the app. While a host video plays, touches, Enter and
// the direction keys are ignored; once answered, so are they.

#include "nav/RemoteFocus.h"
#include "video/AnimalGameData.h"
#include "video/VehicleFatherLayer.h"

class AnimalGameLayer : public VehicleFatherLayer, public RemoteFocus {
  public:
    // The base initialisation, then the game's atlas, background, animal and vehicles; touches
    // on. False when the base initialisation fails.
    bool init() override;
    // Keys on, then entering as every layer does.
    void onEnter() override;
    // Drops the game's atlas frames and the textures nothing uses, then leaves the stage.
    void onExit() override;
    // One targeted handler at priority -2147483647 that does not swallow.
    void registerWithTouchDispatcher() override;
    // Ignored while a host video plays; otherwise the touch is answered at its point. Always
    // claims the touch.
    bool onTouchBegan(engine::Touch* touch) override;
    // The close-app request; the game goes on until the host answers.
    void keyBackClicked() override;
    // A touch at the focus point: what a touch at the focused vehicle does (the refusal, or the
    // answer once). Nothing while a host video plays or once answered.
    void keyEnterClicked() override;
    // The focus one vehicle left or right, stopping at the row's ends; Up and Down keep it (the
    // vehicles stand in one row). Nothing while a host video plays or once answered.
    void keyLeftClicked() override;
    void keyRightClicked() override;
    void keyUpClicked() override;
    void keyDownClicked() override;
    // The focused vehicle (the glow's), or null when there is none.
    const engine::Node* remoteFocusNode() const override;

    // The right answer: "animalchange.mp3", touches off, word, particles, the vehicle's name,
    // then the air animation at 1.45 s and playVideo2 at 3.45 s.
    void right();
    // True once right() has run.
    bool isAnswered() const { return answered_; }
    // The animal sprite, a child of the layer.
    engine::Sprite* getAnimalSprite() const { return animalSprite; }
    // The game's table.
    const AnimalGameData& data() const { return data_; }

  protected:
    explicit AnimalGameLayer(const AnimalGameData& data) : data_(data) {}
    // A layer that never entered the stage (a second scene change in the same frame replaced
    // it first) drops the atlas frames it loaded, as leaving the stage would have.
    ~AnimalGameLayer() override;

    // The independent tests of a touch at a layer point, in order: the idle animal plays its
    // wait animation, the right vehicle answers, each wrong vehicle makes the idle animal refuse.
    void answerAt(const engine::Vec2& point);
    // The vehicle's name, the animal's wait frames and its sounds on the layer.
    void runWaitAnimation();
    // The animal's refusal frames.
    void runWrongAnimation();
    // Plays the animal's sound.
    void playAnimalEffect();

    engine::Sprite* animalSprite = nullptr;  // a child of the layer

  private:
    // True while the keys that play the game wait: a host video plays, or the game is answered.
    bool keysWait() const;
    bool touches(const engine::Node* node, const engine::Vec2& point) const;
    void runAnimalFrames(const AnimalAnimation& animation);

    const AnimalGameData& data_;
    bool answered_ = false;
    bool entered_ = false;
};
