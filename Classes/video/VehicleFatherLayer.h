#pragma once
// The common base of the six animal games of the video story: the glows behind the vehicles to
// choose from (their layout picked by the story position when the game is made), the remote's
// focus on them (the focused glow shows and pulses, the others are hidden; the direction keys
// walk the row and stop at its ends; Enter acts at the focus point), and the four effects of a
// right answer: the word, the particle burst, the air animation on the animal and the request for
// the next story video.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"
#include "nav/NavPostionNodeMap.h"

namespace engine {
class Sprite;
}  // namespace engine

class VehicleFatherLayer : public engine::Layer {
  public:
    // Hands the layer to the autorelease pool first (its scene makes it with plain `new` and
    // never deletes it), then makes the glows for the story position and focuses tag 3.
    // False only when the engine layer cannot initialise; the pool then frees the layer.
    bool init() override;

    // Focuses tag 3 and declares the neighbours of the glows there are, in the order 3, 4, 5: one
    // row, so Up and Down stay, and Left and Right stop at the row's ends.
    void setFoucsNodeNeighbour();
    // Shows the glow of focusTag, pulsing, hides the others at rest and moves focusPoint to it;
    // logs "focused_sp is null" when the layer has no child with that tag.
    void changeFocus();
    // A direction key: the focus goes to the map's neighbour in that direction (it stays when
    // there is none) and changeFocus() shows it.
    void moveFocus(int (NavPostionNodeMap::*neighbour)(int) const);
    // Plays "jumpword.wav" and adds the word frame at position to layer, tag 6, z 10. Each call
    // adds one more word.
    void showWord(const std::string& frameName, const engine::Vec2& position, engine::Node* layer);
    // Adds the particle burst "s15Particle1.plist" at position, z 1; it removes itself when done.
    void particles(const engine::Vec2& position);
    // Runs the frames "air1.png" to "air10.png" on sprite once, 0.1 s each; the last one stays.
    // The animal's own animations (tagged kAnimalAnimationTag) stop, so the cloud takes over.
    void airAnimation(engine::Node* sprite);
    // Asks the host for the story video of the current position, then adds 1 to the position.
    void playVideo2();

    // Tag of the focused glow.
    int getFocusTag() const { return focusTag; }
    // Where the Enter key acts as a touch; (0, 0) until a glow is focused.
    const engine::Vec2& getFocusPoint() const { return focusPoint; }
    // The glows' focus graph.
    NavPostionNodeMap* getFocusMap() const { return focusMap.get(); }

    // The action tag of an animal's wait and wrong animations.
    static constexpr int kAnimalAnimationTag = 1;

    // Makes a game layer by plain allocation, initialises it (which hands it to the pool) and
    // adds it to scene at z 0. False when it cannot initialise; the pool frees it, so it is
    // never deleted here.
    template <typename GameLayer>
    static bool addNewLayerTo(engine::Node* scene) {
        auto* layer = new GameLayer();
        if (!layer->init()) return false;
        scene->addChild(layer, 0);
        return true;
    }

  protected:
    VehicleFatherLayer() = default;
    ~VehicleFatherLayer() override;

    engine::RefPtr<NavPostionNodeMap> focusMap;
    int focusTag = 3;
    // Children of the layer; null when the story position has no glow for them.
    engine::Sprite* firstHighlight = nullptr;
    engine::Sprite* secondHighlight = nullptr;
    engine::Sprite* thirdHighlight = nullptr;
    engine::Vec2 focusPoint;

  private:
    // Adds a hidden glow at position with the tag, z 2, at its rest scale.
    engine::Sprite* addHighlight(int tag, const engine::Vec2& position);
    // Shows the glow pulsing forever from its rest scale to its peak and back, or hides it at
    // rest; null does nothing.
    void showGlow(engine::Sprite* glow, bool focused);

    // The glows' scale at rest and at the top of their pulse, by layout.
    float glowRest_ = 1.0f;
    float glowPeak_ = 1.1f;
    // True in the layout of three vehicles, whose focus point is the focused glow's centre.
    bool threeInRow_ = false;
};
