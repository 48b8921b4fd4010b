#pragma once
// The picture puzzle: six vehicle pictures in a random order, each rebuilt from its pieces. A
// level starts from the vehicle's dark silhouette with its outlines showing for a second while
// pieces fly onto a tray of three slots; a touch (or the remote's Enter on the focused slot) picks
// a piece and sends it to its place, and the freed slot is refilled from the level's pool. A
// whole picture pulses, says its name twice and shows its word; the next vehicle follows 3.5 s
// later, and after the sixth the win celebration.
//
// Tags: the piece at index i of a vehicle's list in "VehicleChild.plist" has tag 101 + i and its
// outline in "LineList.plist" tag 1 + i; the entry of the piece with tag t is at index t - 101.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/PlistValue.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Sprite.h"
#include "nav/RemoteFocus.h"
#include "puzzle/ScreenPoint.h"
#include "shell/GameBaseLayer.h"

namespace engine {
class Node;
class SpriteBatchNode;
class Touch;
}  // namespace engine

class PuzzlePicLayer : public GameBaseLayer, public RemoteFocus {
  public:
    // The settings-store key of the remote's focus index (0, 1 or 2, left to right).
    static constexpr const char* kFocusIndexKey = "currentFocusIndex";

    // An empty layer; init() builds it. The scene creates it with plain new.
    PuzzlePicLayer() = default;

    // Starts the looping music, enables the remote's keys, then enters the stage.
    void onEnter() override;
    // Drops the touch handler, the six atlases' frames, unused textures, the sounds and the keys,
    // then leaves the stage as the base layer does (every child goes).
    void onExit() override;

    // A finger down on a tray piece picks it (big picture, blinking outline). A finger that goes
    // down while another finger holds a pick is ignored. Claims every touch.
    bool onTouchBegan(engine::Touch* touch) override;
    // Nothing: pieces never follow the finger.
    void onTouchMoved(engine::Touch* touch) override;
    // Pulses a finished picture when tapped in its area; the finger that holds the pick sends
    // the piece to its place (or back to its slot when it cannot be placed).
    void onTouchEnded(engine::Touch* touch) override;
    // A cancelled finger that holds the pick puts its piece back, so the pick never stays stuck.
    void onTouchCancelled(engine::Touch* touch) override;
    // Registers the one targeted handler, priority -2147483647, not swallowing.
    void registerWithTouchDispatcher() override;

    // Reports the page view, resets the focus index, and builds the first level.
    // False only when the base layer cannot initialise (the pool then frees the layer).
    bool init() override;

    // Moves the focus frame one slot left (not past the first).
    void keyLeftClicked() override;
    // Moves the focus frame one slot right (not past the third).
    void keyRightClicked() override;
    // Returns to the menu with the back sound.
    void keyBackClicked() override;
    // Picks the piece under the focused slot and sends it home in one press. A pick that a
    // finger holds is put back first.
    void keyEnterClicked() override;

    // Draws the next vehicle number from those not yet played and removes it.
    // 0 (logged) when every vehicle has been played.
    int getRadonNum();
    // Makes the vehicle's atlas batch node the picture node (z 0); other numbers make none.
    void addPuzzleImage(int vehicle);
    // Makes the three tray slots "1", "2", "3", all free.
    void addScreenPoint();
    // Adds the shadow and the outlines to the picture node and starts the dealing, the outlines
    // showing for its first second.
    void addOtherChild(int vehicle);
    // Makes the pieces and deals the first three; a vehicle without pieces completes at once.
    void initAllVehicle();
    // Hides every outline of the current vehicle.
    void hideLineSprite();
    // Makes the vehicle's pieces, hidden at their places in the picture, into the pool.
    void addScreenSprite(int vehicle);
    // Deals one piece to each free slot: keys 1, 2, 3 with slotKey 0, else slotKey for all.
    void addVehicle(int slotKey);
    // Deals a random piece of the pool to the slot, with "flyin.wav"; nothing when the pool is
    // empty.
    void addVehicleChildAtPosition(ScreenPoint* slot, int slotKey);
    // Loops the frames "<prefix>1.png" .. "<prefix><count>.png", 0.1 s each, on the node.
    void run_Action(const std::string& prefix, int count, engine::Node* node);
    // The completion: smoke (motorcycle, train), "succeed.mp3", particles, a pulse, the name and
    // word, and the next level 3.5 s later.
    void showPuzzleSuccess();
    // Says the vehicle's name (again 1.5 s later) and shows its word at (478, 680).
    void addAudioAndWord();
    // Says "pubmotorcycle.mp3" once more.
    void playAduioMotoAgain();
    // Says "pubbus.mp3" once more.
    void playAduioBusAgain();
    // Says "pubbicycle.mp3" once more.
    void playAduioBikeAgain();
    // Says "pubplane.mp3" once more.
    void playAduioPlaneAgain();
    // Says "pubcar.mp3" once more.
    void playAduioCarAgain();
    // Says "pubtrain.mp3" once more.
    void playAduioTrainAgain();
    // Builds the next level, or after the sixth runs the win celebration.
    void GotoNextLevel();
    // Preloads the twelve effects and the background music.
    void preloadAuido();
    // Unloads the twelve effects (the music stays).
    void unloadAudio();

    // With putBack false shows the piece as picked; with putBack true returns the picked piece
    // to its tray slot, small and upright.
    void StartouchChild(int tag, bool putBack);
    // Sends the picked piece to its outline; false (logged, nothing changed) when the piece, its
    // outline or its entry is missing.
    bool judgeChildContainPoint();

    // The focus frame's centre for a focus index (0, 1 or 2).
    engine::Vec2 focusPosition(int index) const;
    // The point that Enter tests against the tray pieces for a focus index.
    static engine::Vec2 enterTestPoint(int index);

    // The number (1 to 6) of the picture being built.
    int getCurrentVehicle() const { return currentVehicle; }
    // 1 for the first picture, up to 6.
    int getLevelCount() const { return levelCount; }
    // The picked piece's tag; -1 when none.
    int getSelectedTag() const { return selectedTag; }
    // The focus index that Left or Right read last.
    int getFocusIndex() const { return focusIndex; }
    // The current vehicle's batch node; null between levels or for no vehicle.
    engine::SpriteBatchNode* getPictureNode() const { return pictureNode; }
    // The remote's focus frame over the tray.
    engine::Sprite* getFocusFrame() const { return focusFrame; }
    // The focus frame: it marks the tray slot that Enter acts on, piece or not.
    const engine::Node* remoteFocusNode() const override { return focusFrame; }
    // The word shown at completion; null before it.
    engine::Sprite* getWordBoard() const { return wordBoard; }
    // The pieces on the tray, in dealing order.
    const std::vector<engine::RefPtr<engine::Sprite>>& getTrayPieces() const { return trayPieces; }
    // Pieces of the level not dealt yet.
    std::size_t getPoolSize() const { return piecePool.size(); }
    // The slot key ("1" to "3") a piece was dealt to; "" when none.
    std::string slotKeyOf(int tag) const;
    // The vehicle numbers not played yet.
    const std::vector<std::string>& getVehicleNumbers() const { return vehicleNumbers; }

  protected:
    ~PuzzlePicLayer() override;

  private:
    // Plays the vehicle's name sound.
    void sayName(int vehicle);
    // Sends the placed piece's slot back into the deal.
    void refillAfterPlacement();
    // The piece's entry in pieceList; null (logged once) when the tag is outside the list.
    const engine::PlistValue* entryForTag(int tag);
    // Shows the frame that the piece's entry names under key ("smallImage" or "bigImage"), at
    // the scale.
    void showPieceFrame(engine::Node* piece, const engine::PlistValue& entry, const char* key,
                        float scale);
    // Ends a deal flight still under way, leaving the piece shown and turned as it would end.
    void finishFlight(engine::Node* piece);
    // Puts back the piece that a finger holds, if any, and forgets the pick.
    void dropPick();
    // The pulse of a finished picture: 1.02 and back in 1 s, twice.
    void pulsePicture();
    // The focus index from the settings store (0 when there is none).
    int readFocusIndex() const;
    // Logs a line about broken layout data once per level.
    void warnOnce(const std::string& line);
    // warnOnce for a layout entry that lacks its "tag".
    void warnNoTag(const char* file, const std::string& listKey, std::size_t index);

    engine::SpriteBatchNode* pictureNode = nullptr;  // child of the layer
    std::map<std::string, engine::RefPtr<ScreenPoint>> screenPointDic;
    std::map<std::string, std::string> pieceSlotDic;
    std::vector<engine::RefPtr<engine::Sprite>> trayPieces;
    std::vector<engine::RefPtr<engine::Sprite>> piecePool;
    std::vector<engine::RefPtr<ScreenPoint>> freeSlots;
    engine::PlistValue pieceList;
    std::vector<std::string> vehicleNumbers;
    int currentVehicle = 0;
    int selectedTag = -1;
    int levelCount = 0;
    engine::Sprite* smokeSprite = nullptr;  // child of the picture node
    engine::Sprite* wordBoard = nullptr;    // child of the layer
    engine::Sprite* focusFrame = nullptr;   // child of the layer
    int focusIndex = 0;

    // The finger that holds the pick. Only a finger's pick outlasts the call that made it (Enter
    // picks and places in one press), so a finger holds one exactly while selectedTag != -1.
    int pickTouchId_ = 0;
    std::set<std::string> warned_;  // broken-data lines already logged this level
};
