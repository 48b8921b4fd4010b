#pragma once
// The small town: one living street picture built from "standerThing.plist". Touching a vehicle,
// the traffic light, a cloud, the mushroom, the bubble, the little house, the flower or the tree
// plays its sound and starts its animation; vehicles also show their word board. The remote's
// Enter starts the six vehicles one after another. No goal and no end: Back returns to the menu.
//
// An object that is running is out of `touchSprites` and cannot be started again until its end
// step appends it; it leaves the list at the moment it starts, so two starts in one frame (two
// fingers, a release and an Enter press) start it once. The car and the traffic light leave and
// come back together. Clouds and the flower never leave the list: each touch toggles them.

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "shell/GameBaseLayer.h"

namespace engine {
class Touch;
}  // namespace engine

class SmallTownLayer : public GameBaseLayer {
  public:
    // Starts the music and the looping ambience, enables the remote's keys, then enters the
    // stage as every layer does.
    void onEnter() override;
    // Drops the town's frames and unused textures, removes the town sprites with their actions,
    // stops the ambience and unloads the effects, then leaves as the base layer does.
    void onExit() override;
    // Claims every touch, so that its release arrives.
    bool onTouchBegan(engine::Touch* touch) override;
    // Nothing: objects react on release.
    void onTouchMoved(engine::Touch* touch) override;
    // Starts the idle objects under the released point.
    void onTouchEnded(engine::Touch* touch) override;
    // Targeted handler, priority -2147483647, not swallowing.
    void registerWithTouchDispatcher() override;
    // Reports the page view, builds the town from its layout, preloads the sounds and takes
    // touches. False only when the base layer fails.
    bool init() override;
    // Returns to the menu with the back sound.
    void keyBackClicked() override;
    // Counts the press, locks the keys for 2 s and starts the vehicle of this press: bus,
    // bicycle, motorcycle, car, train, plane; from the seventh press on nothing.
    void keyEnterClicked() override;

    // Starts every idle object whose bounding box holds the point (layer space, edges included),
    // in list order.
    void judgeTouchSprite(const engine::Vec2& point);
    // First step of every start sequence: the train's voice is heard again here. The object has
    // already left `touchSprites` when it started.
    void AnimationStart(engine::Node* sprite);
    // Speaks the vehicle's name and shows its word board, which moves and then removes itself.
    // Tags without a board (anything but 101, 103 to 107) do nothing.
    void addAudioAndWord(int tag);
    // Removes a word board from its parent, with its actions.
    void removeWordBoard(engine::Node* sprite);

    // The remote's starts: each starts its vehicle as a touch would, if it is idle.
    void startBusAction();
    void startBikeAction();
    void startMotoAction();
    void startCarAction();
    void startTrainAction();
    void startAirportAction();

    // Disables the remote's keys and enables them again 2.0 s later (scheduleAction).
    void setClockEnterClicked();
    // Enables the remote's keys again.
    void scheduleAction();

    // Preloads the town's 23 effects and its background music.
    void preloadAudio();
    // Unloads the 23 effects (not the music).
    void unloadAudio();

    // Steps of the objects' sequences, each given the sprite that runs the sequence.
    void TrainBack(engine::Node* sprite);
    void TrainStop(engine::Node* sprite);
    void CarBack(engine::Node* sprite);
    // Runs on the car: the light turns red, the car stops, the light then the car become idle.
    void CarStop(engine::Node* sprite);
    void MotoBack(engine::Node* sprite);
    void MotoStop(engine::Node* sprite);
    // The bus's drive with its endless wheel animation, back to its stop and its door closing.
    void BusStartGo(engine::Node* sprite);
    void BusBack(engine::Node* sprite);
    // Stops only the wheel animation; the bus is idle again while its door still closes.
    void BusStop(engine::Node* sprite);
    void BikeBack(engine::Node* sprite);
    void BikeStop(engine::Node* sprite);
    void PlaneBack(engine::Node* sprite);
    void PlaneStop(engine::Node* sprite);
    void MushRoomStop(engine::Node* sprite);
    void bubleBack(engine::Node* sprite);
    void bubleStop(engine::Node* sprite);
    void TreeStop(engine::Node* sprite);
    // The little house's dog: frames 1..count, then 8 and 9 four times, then 7 down to 1
    // (0.1 s each), ending on LittlehouseEnd.
    void Little_House_Action(const std::string& prefix, int count, engine::Node* node);
    void LittlehouseEnd(engine::Node* sprite);

    // The atlas batch node holding every town sprite (null after destruction starts).
    engine::SpriteBatchNode* getTownNode() const { return townNode.get(); }
    // The idle objects, in their current order.
    const std::vector<engine::RefPtr<engine::Sprite>>& getTouchSprites() const {
        return touchSprites;
    }
    // True when the cloud with this tag (5 to 9) is raining.
    bool isCloudRaining(int tag) const;
    // The bus's wheel animation of its last drive, or null before the first.
    engine::Action* getBusWheelAction() const { return busWheelAction.get(); }
    // Enter presses so far.
    int getEnterCount() const { return enterCount; }

  protected:
    ~SmallTownLayer() override;

  private:
    // The frame animation "<prefix><n>.png" over the numbers (missing frames logged and left
    // out); with none found, a wait of the same length, so a sequence keeps its timing.
    static engine::FiniteTimeAction* framesOrWait(const std::string& prefix,
                                                  const std::vector<int>& numbers, float delay);
    // Builds the town sprites from "standerThing.plist"; bad entries are logged and skipped.
    void addTownSprites();
    // Starts an idle object by its tag; objects without a start are ignored.
    void startObject(engine::Sprite* sprite);
    // Starts the idle object with the tag, if there is one (a busy one is left alone).
    void startIdle(int tag);
    // True when the object is in `touchSprites`.
    bool isIdle(const engine::Node* sprite) const;
    // Takes the object out of `touchSprites`; the car and the traffic light go together.
    void leaveIdle(engine::Node* sprite);
    // Appends the object to `touchSprites` unless it is there already.
    void backToIdle(engine::Node* sprite);
    // The town sprite with the tag, or null.
    engine::Node* townSprite(int tag) const;
    // A sequence step calling one of the object steps above with the sprite.
    engine::FiniteTimeAction* step(void (SmallTownLayer::*fn)(engine::Node*));

    void startTrain(engine::Sprite* train);
    void startCar(engine::Sprite* car);
    void startTrafficLight();
    // The car's drive: first turn to firstAngle, last leg lastLeg seconds, with its voice.
    void driveCar(engine::Node* car, float firstAngle, float lastLeg, const char* voice);
    void startMoto(engine::Sprite* moto);
    void startBus(engine::Sprite* bus);
    void startBike(engine::Sprite* bike);
    void startPlane(engine::Sprite* plane);
    void toggleCloud(engine::Sprite* cloud);
    void startMushroom(engine::Sprite* mushroom);
    void startBubble(engine::Sprite* bubble);
    void startHouse(engine::Sprite* house);
    void toggleFlower(engine::Sprite* flower);
    void startTree(engine::Sprite* tree);

    engine::RefPtr<engine::SpriteBatchNode> townNode;  // a child of the layer
    std::vector<engine::RefPtr<engine::Sprite>> touchSprites;
    bool cloudRaining[5] = {false, false, false, false, false};  // tags 5 to 9
    engine::RefPtr<engine::Action> busWheelAction;
    int enterCount = 0;
};
