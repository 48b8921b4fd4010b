#pragma once
// The choose-vehicle game: an animal pushes its cart to the shelf, its thought bubble names the
// vehicle it wants, and the child drags that vehicle into the cart or sends it there with the
// remote. Four animals with one wish each on a four-vehicle shelf (level 1), the same four with
// two wishes each on the six-vehicle shelf (level 2), then the win celebration.
//
// Tags: shelf vehicles 201-206 (1201-1206 once dropped into the cart by touch), their labels
// 11-16, the animal 56, the cart 301, the bubble 36, the wanted picture 70, the hint light 18.
// Every timed step is an action sequence on the layer or a sprite and is never cancelled, so the
// steps look their nodes up by tag and skip what is gone.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"
#include "nav/NavPostionNodeMap.h"
#include "nav/RemoteFocus.h"
#include "shell/GameBaseLayer.h"

namespace engine {
class Touch;
}  // namespace engine

class ChooseVechicleLayer : public GameBaseLayer, public RemoteFocus {
  public:
    ChooseVechicleLayer() = default;

    // Enables key input, then enters the stage.
    void onEnter() override;
    // Removes the touch handler, unloads the game's sounds, then leaves as the base does.
    void onExit() override;

    // Touch begin: claims the touch when input is open and the point lies in the claimed area;
    // picks the touched shelf vehicle, or reopens the bubble from the animal.
    bool onTouchBegan(engine::Touch* touch) override;
    // Touch move: the chosen vehicle follows the finger.
    void onTouchMoved(engine::Touch* touch) override;
    // Touch end: the drop test; into the cart, or every shelf vehicle back to its slot.
    void onTouchEnded(engine::Touch* touch) override;
    // A cancelled touch puts the shelf back as a missed drop does.
    void onTouchCancelled(engine::Touch* touch) override;
    // Registers one targeted handler, priority -2147483647, not swallowing.
    void registerWithTouchDispatcher() override;

    // The base initialisation (which autoreleases the layer), the sounds, the atlas, the first
    // shelf, touch and the remote's focus; the first animal comes 0.3 s later. False only when
    // the base fails.
    bool init() override;

    // Remote keys: the focus moves over the shelf; Enter sends the focused vehicle to the cart;
    // Back returns to the menu.
    void keyLeftClicked() override;
    void keyRightClicked() override;
    void keyBackClicked() override;
    void keyEnterClicked() override;
    void keyUpClicked() override;
    void keyDownClicked() override;

    // --- Shelf and focus ------------------------------------------------------------------
    // Draws a new shelf order (a permutation of the six types) and builds the current level's
    // shelf: vehicles 200 + k at z 120 + k, labels 10 + k at z 10 + k.
    void setShelf();
    // True when some entry of the list equals value.
    static bool xunhuan(const std::vector<int>& list, int value);
    // The home position of a slot tag in the current level; (0, 0) for any other tag.
    engine::Vec2 renewToolPic(int tag) const;
    // Puts the focus on slot 201 and declares the current level's focus neighbours.
    void setFocusNodeNeighbour();
    // Moves the focus frame onto the focused vehicle in 0.1 s; logs "focused_sp is null" when
    // no child carries the focus tag.
    void changeFocus();
    // Ends the focused vehicle's actions and scales it back to 1; logs "sprite is null" when no
    // child carries the focus tag. A vehicle already in the cart is left alone.
    void stopActionByTag();
    using engine::Node::stopActionByTag;
    // Removes the shelf vehicles and labels, the animal and the cart that still carry their tags
    // (a vehicle dropped by touch carries 12xx and stays).
    void releaseSprites();
    // Preloads the game's sound effects.
    void preloadAudioVe();
    // Unloads them.
    void unloadAudioVe();
    // Plays the word sound of a vehicle type (0 to 5); any other number plays nothing.
    void palyWordSound(int type);

    // --- A turn -------------------------------------------------------------------------
    // The game's start: music, the lion's atlases, the lion and its cart off the left edge.
    void setView();
    // The animal and the cart walk to (302, 103) in 1 s.
    void animalCome();
    // The stop animations of the animal and the cart.
    void changeImg();
    // Keys open again; the thought bubble opens.
    void animalStand();
    // The bubble's first opening: the wanted vehicles are drawn and the first is shown.
    void changepaopao();
    // Level 2: the second wanted picture.
    void changeWantVechImg();
    // Closes the bubble (it may then be reopened by a tap on the animal).
    void disappearpaopao();
    // Removes the wanted picture, if any.
    void clearnPaopao();
    // Reopens the bubble after a tap on the animal, when it may be reopened.
    void resetPaopao();
    // Shows the wanted pictures again in the reopened bubble.
    void paopaoShow();
    // The pulsing hint light at the animal's feet.
    void showHand();
    // Removes the hint light, if any.
    void disappearHand();
    // A wanted vehicle was dropped into the cart by touch.
    void animalGo();
    // The animal says goodbye.
    void animalleave();
    // The animal's goodbye sound.
    void byeSound();
    // The animal's goodbye animation and cart.
    void changeByeImg();
    // The animal leaves to the right with its cart.
    void changeGoImg();
    // The end of a turn: the next animal, level 2, or the win.
    void endAndGoNext();

    // --- Input --------------------------------------------------------------------------
    // The drop test at a layer point; the verdict goes to `matched` (1 or 0). A wanted vehicle
    // dropped in the cart's zone gets 1000 added to its tag. A tag whose slot is not on the
    // shelf is no match (logged).
    void isMatch(const engine::Vec2& point);
    // The remote's test: the chosen vehicle is wanted (its position plays no part).
    bool isMath() const;
    // The remote's counterpart of animalGo: the chosen vehicle moves into the cart in 0.2 s.
    void moveDown();

    // --- State, for the game's tests ------------------------------------------------------
    int getLevel() const { return level_; }
    int getAnimalIndex() const { return animalIndex_; }
    int getSelectedTag() const { return selectedTag_; }
    // Sets the chosen vehicle's tag as a touch or Enter would.
    void setSelectedTag(int tag) { selectedTag_ = tag; }
    int getFirstPickTag() const { return firstPickTag_; }
    int getSecondPickTag() const { return secondPickTag_; }
    int getPickStage() const { return pickStage_; }
    int getBubblePage() const { return bubblePage_; }
    int getMatched() const { return matched_; }
    int getCartFill() const { return cartFill_; }
    int getFocusTag() const { return focusTag_; }
    bool getCanReopenBubble() const { return canReopenBubble_; }
    bool isInputLocked() const { return inputLocked_; }
    bool isBubbleBusy() const { return bubbleBusy_; }
    // True from a turn-ending drop until the next bubble opens: Enter and the arrows do nothing.
    bool areKeysLocked() const { return keysLocked_; }
    // True from a turn-ending drop until the next bubble opens: no bubble, wanted word or hint
    // light shows in that time, whatever steps were pending at the drop.
    bool goodbyeUnderWay() const { return keysLocked_; }
    // The vehicle type of each slot, in slot order (six entries once a shelf is built).
    const std::vector<int>& getShelfOrder() const { return shelfOrder_; }
    // The types the current animal wants (one in level 1, two in level 2; empty before).
    const std::vector<int>& getWantedTypes() const { return wantedTypes_; }
    // The vehicles of the current shelf in slot order.
    const std::vector<engine::RefPtr<engine::Sprite>>& getShelfSprites() const {
        return shelfSprites_;
    }
    NavPostionNodeMap* getFocusMap() const { return focusMap_.get(); }
    engine::Sprite* getFocusFrame() const { return focusFrame_; }
    // The focused vehicle (what Enter chooses), or the focus frame when its slot is empty.
    const engine::Node* remoteFocusNode() const override;

  protected:
    // Drops the game's atlas frames and the textures nothing uses any more.
    ~ChooseVechicleLayer() override;

  private:
    // Calls fn on the layer after `seconds`.
    void after(float seconds, void (ChooseVechicleLayer::*fn)());
    // The shelf index of a slot tag (tag - 201), or -1 (logged) when the slot is not on the
    // current shelf.
    int slotIndex(int tag) const;
    // True when the remote has already put the vehicle with this slot tag into the cart.
    bool inCart(int tag) const;
    // True for a vehicle still standing on the shelf: a slot tag, not already in the cart.
    bool onShelf(const engine::Node* vehicle) const;
    // Shows a cached frame on a sprite (a missing frame leaves the sprite as it is).
    static void showFrame(engine::Node* sprite, const std::string& frame);
    // Sends one vehicle back to its slot: scale 1, shelf frame, "returnshelf.wav", z, place.
    void returnToShelf(engine::Node* vehicle);
    // Shows the wanted picture of a type and says its word.
    void showWanted(int type);
    // Runs the thought bubble's wobble and moves it over the animal's head.
    void wobbleBubble(engine::Node* bubble);
    // Creates a new, opening thought bubble.
    void addBubble();
    // The angle (0 to 7 degrees, either way) a vehicle takes in the cart.
    static float cartAngle();
    // Scales, moves and turns a vehicle into its spot in the cart (moveSeconds 0: at once).
    static void putInCart(engine::Node* vehicle, const engine::Vec2& spot, float moveSeconds,
                          float angle);
    // Puts the chosen vehicle into the cart, by touch (moveSeconds 0) or by remote (0.2 s); a
    // drop that completes the wish closes the turn and starts the goodbye.
    void dropIntoCart(float moveSeconds);
    // A direction key: unless the keys are locked, ends the focused vehicle's actions, moves the
    // focus to the map's neighbour (if the focus tag has a node) and moves the frame there.
    void moveFocus(const char* key, int (NavPostionNodeMap::*neighbour)(int) const);
    // The end of a claimed touch: the drop test when `drop`, else a miss.
    void finishTouch(const engine::Vec2& point, bool drop);

    engine::Sprite* animalSprite_ = nullptr;  // children of the layer
    engine::Sprite* cartSprite_ = nullptr;
    engine::Sprite* focusFrame_ = nullptr;

    int selectedTag_ = -1;
    int firstPickTag_ = -1;
    int secondPickTag_ = -1;
    int level_ = 1;
    int matched_ = 0;
    int animalIndex_ = 1;
    int pickStage_ = 1;
    int bubblePage_ = 1;
    bool canReopenBubble_ = false;
    bool inputLocked_ = true;
    bool bubbleBusy_ = false;
    bool keysLocked_ = false;
    int cartFill_ = 1;
    int focusTag_ = 201;
    // The vehicle a finger holds (its slot tag), and that finger; -1 for none.
    int heldTag_ = -1;
    int touchId_ = -1;

    std::vector<engine::RefPtr<engine::Sprite>> shelfSprites_;
    std::vector<int> shelfOrder_;
    std::vector<int> wantedTypes_;
    engine::RefPtr<NavPostionNodeMap> focusMap_;
};
