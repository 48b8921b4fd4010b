// The picture puzzle played through EngineHost on the real asset pack, seeded, in frames of
// 1/60 s: touch and remote play to the win, the deal, the completion time line, the finished
// picture's tap area, the visit's reports and clean-up, several fingers, flights cut short and
// broken layout files.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

#include "GameTest.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SettingsStore.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "puzzle/PuzzlePicLayer.h"
#include "shell/PersonalApi.h"

namespace game_test {
namespace {

// Drives the puzzle screen with simulated touches and remote keys, then reads its state, the sound
// log, the message log and the saved focus index. A test opens the puzzle from the menu with a
// fixed seed, waits for the pieces to land in the tray, and places them with the helpers of the
// fixture. Time moves only when frames are stepped, so the waits are tied to the lengths of the
// flights, the completion and the win. The last group runs the same screen on a copy of the asset
// pack whose layout lists have been rewritten.
const char* const kAtlases[] = {"motoImage",  "busImage", "bikeImage",
                                "planeImage", "carImage", "trainImage"};
// Indexed by vehicle number minus 1, like kNameSounds: vehicle 1 is "moto" and vehicle 6 is
// "train". With "Child" added, the name is the vehicle's key in the layout lists.
const char* const kKeys[] = {"moto", "bus", "bike", "plane", "car", "train"};
const char* const kNameSounds[] = {"pubmotorcycle.mp3", "pubbus.mp3", "pubbicycle.mp3",
                                   "pubplane.mp3",      "pubcar.mp3", "pubtrain.mp3"};
// A place far from the picture and the tray: releasing there still places a picked piece.
const engine::Vec2 kFarAway(1010, 740);
// Where pieces rest in the tray. The index starts at 0 while slot keys start at "1", so the piece
// in slot "2" rests at kSlots[1], (464, 99).
const engine::Vec2 kSlots[] = {{177, 99}, {464, 99}, {754, 99}};

class PuzzleTest : public GameTest {
  protected:
    // The menu, then Right and Enter through the loading screen, seeded first.
    PuzzlePicLayer* openPuzzle(std::uint64_t seed = 11) {
        launchToMenu();
        // Seeding after the menu has started keeps random draws made before this point from
        // shifting the vehicle order and the deal.
        engine::EngineHost::seedRandom(seed);
        key(kRight);
        key(kEnter);
        runFor(0.7);
        // Null when the puzzle is not the running screen after 0.7 s.
        return puzzle();
    }

    static PuzzlePicLayer* puzzle() { return runningLayer<PuzzlePicLayer>(); }

    // Frames until the level's pieces are dealt, then until their flights have landed.
    static void waitForDeal(PuzzlePicLayer* layer) {
        // The result is ignored on purpose: a level that deals nothing just uses up the 2 s, and
        // the caller's own checks decide what that means.
        runUntil([layer] { return !layer->getTrayPieces().empty(); }, 2);
        runFor(0.55);
    }

    // Where a piece is on the screen.
    static engine::Vec2 onScreen(engine::Node* piece) {
        // A piece's position is relative to its parent, whereas touches are given in design points
        // of the whole screen, so it must be converted before it can be touched.
        return piece->getParent()->convertToWorldSpace(piece->getPosition());
    }

    static engine::Sprite* trayPiece(PuzzlePicLayer* layer, std::size_t i) {
        // at() throws on a bad index, so a tray that is shorter than expected fails the test
        // instead of reading past its end.
        return layer->getTrayPieces().at(i).get();
    }

    static engine::Node* outlineOf(PuzzlePicLayer* layer, engine::Node* piece) {
        // A piece's tag is its outline's tag plus 100: piece 103 belongs to outline 3. The result
        // is null when the picture has no such outline.
        return layer->getPictureNode()->getChildByTag(piece->getTag() - 100);
    }

    // The piece's entry in the pack's "VehicleChild.plist".
    engine::PlistValue entryOf(PuzzlePicLayer* layer, int tag) const {
        const engine::PlistValue lists = engine::Plist::readFile(pack + "/VehicleChild.plist");
        const std::string key = std::string(kKeys[layer->getCurrentVehicle() - 1]) + "Child";
        // Piece tags start at 101 and follow the list order, so tag 103 reads entry 2.
        return lists[key][tag - 101];
    }

    // The current vehicle's outlines, found by the tags of the pack's "LineList.plist".
    std::vector<engine::Node*> outlines(PuzzlePicLayer* layer) const {
        const engine::PlistValue lists = engine::Plist::readFile(pack + "/LineList.plist");
        const std::string key = std::string(kKeys[layer->getCurrentVehicle() - 1]) + "Child";
        std::vector<engine::Node*> out;
        for (const engine::PlistValue& entry : lists[key].arrayItems())
            out.push_back(layer->getPictureNode()->getChildByTag(entry["tag"].asInt()));
        // An outline that the picture lacks stays in the result as null, so callers must check
        // each element before using it.
        return out;
    }

    // True when the piece shows the frame of that name.
    static bool shows(engine::Sprite* piece, const std::string& frame) {
        // The atlas holding the frame must still be loaded, since the name is looked up in the
        // shared frame cache.
        return piece->isFrameDisplayed(engine::SpriteFrameCache::shared().spriteFrameByName(frame));
    }

    // Picks each tray piece in turn by touch and releases it far away, until the tray is empty.
    static void placeAllByTouch(PuzzlePicLayer* layer) {
        // The limit of 12 rounds ends the loop when a piece cannot be placed; callers then see a
        // tray that is not empty.
        for (int n = 0; n < 12 && !layer->getTrayPieces().empty(); ++n) {
            engine::Sprite* piece = trayPiece(layer, 0);
            touchDown(onScreen(piece));
            touchUp(kFarAway);
            // Long enough for the placed piece to arrive and for its refill to land, so the next
            // touch meets a piece at rest.
            runFor(0.55);
        }
    }

    // Moves the focus frame to the slot with Left and Right.
    static void focusTo(int index) {
        // The stored index is read once and then counted locally, one key press per slot: from 2
        // to 0 it presses Left twice. This relies on each press moving the focus by exactly one
        // slot.
        int now = engine::SettingsStore::shared().getIntegerForKey(PuzzlePicLayer::kFocusIndexKey);
        for (; now < index; ++now) key(kRight);
        for (; now > index; --now) key(kLeft);
    }

    // Enter over the three slots in turn until the tray is empty.
    static void placeAllByRemote(PuzzlePicLayer* layer) {
        // The sweep runs forth and back, so the focus moves at most one slot between two Enters,
        // also from the last entry to the first of the next round.
        static const int kSweep[] = {0, 1, 2, 2, 1, 0};
        // 24 tries make four full sweeps, which is eight Enters over each slot; pieces that cannot
        // be placed do not keep the loop going.
        for (int n = 0; n < 24 && !layer->getTrayPieces().empty(); ++n) {
            focusTo(kSweep[n % 6]);
            key(kEnter);
            runFor(0.55);
        }
    }

    // The level number changes at the next level's start, 3.5 s after its completion.
    static void waitForNextLevel(PuzzlePicLayer* layer) {
        const int level = layer->getLevelCount();
        // The 4 s limit leaves half a second over the expected 3.5 s. On a timeout the level
        // number is unchanged, and the caller's next check of it fails.
        runUntil([layer, level] { return layer->getLevelCount() != level; }, 4);
        waitForDeal(layer);
    }

    // The analytics reports of the puzzle page alone.
    std::vector<Report> puzzleReports() const {
        std::vector<Report> out;
        // The host receives the reports of other screens too, so they are filtered by page name.
        for (const Report& r : reports())
            if (r.name == "PuzzlePicLayer") out.push_back(r);
        return out;
    }
};

// --- Play to the win -----------------------------------------------------------------------

TEST_F(PuzzleTest, SixLevelsByTouchShowEachVehicleOnceThenTheWin) {
    PuzzlePicLayer* layer = openPuzzle();
    ASSERT_NE(layer, nullptr);
    waitForDeal(layer);

    // A picked piece shows its big picture at 0.8 and its outline blinks until the release.
    engine::Sprite* first = trayPiece(layer, 0);
    // Remembered before the touch, to show below that picking a piece enlarges it in place without
    // moving it.
    const engine::Vec2 slot = first->getPosition();
    touchDown(onScreen(first));
    engine::Node* outline = outlineOf(layer, first);
    ASSERT_NE(outline, nullptr);
    runFor(0.3);
    EXPECT_FLOAT_EQ(first->getScale(), 0.8f);
    EXPECT_EQ(first->getPosition(), slot);
    // The blink is the only action on the outline, so a count of 1 means blinking and 0 means that
    // it has stopped.
    EXPECT_EQ(outline->numberOfRunningActions(), 1);
    EXPECT_TRUE(shows(first, entryOf(layer, first->getTag())["bigImage"].asString()));
    touchUp(kFarAway);
    runFor(0.3);
    // Placed, it keeps its big picture, now at full size: the big pictures tile the shadow.
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);
    EXPECT_TRUE(shows(first, entryOf(layer, first->getTag())["bigImage"].asString()));
    EXPECT_EQ(first->getPosition(), outline->getPosition());
    EXPECT_FALSE(outline->isVisible());
    EXPECT_EQ(outline->numberOfRunningActions(), 0);
    // The refill for the freed slot is still flying; together with the 0.3 s above this outlasts
    // its flight.
    runFor(0.3);

    std::set<int> seen;
    for (int level = 1; level <= 6; ++level) {
        ASSERT_EQ(layer->getLevelCount(), level);
        seen.insert(layer->getCurrentVehicle());
        placeAllByTouch(layer);
        ASSERT_TRUE(layer->getTrayPieces().empty()) << "level " << level;
        // An empty tray alone could also be a gap between refills; with the pool empty too, the
        // level is really finished.
        EXPECT_EQ(layer->getPoolSize(), 0u);
        // Level 6 has no successor. Waiting for one would use up the full 4 s and run past the
        // moment just before the win that is checked below.
        if (level < 6) waitForNextLevel(layer);
    }
    // Six levels filled a set of six numbers, so no vehicle came twice.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(effectTimes("tgfgameWin.mp3").empty());
    // The win follows the last completion by the same 3.5 s that separate two levels.
    runFor(3.6);
    EXPECT_EQ(effectTimes("tgfgameWin.mp3").size(), 1u);
    EXPECT_EQ(layer->getLevelCount(), 6);  // no seventh level
    EXPECT_TRUE(layer->getVehicleNumbers().empty());
    // The celebration lasts 3.5 s and the fade to the menu comes on top of that.
    runFor(3.9);
    EXPECT_EQ(runningName(), "UnitMenuScene");
}

TEST_F(PuzzleTest, TheVehicleOrderFollowsTheSeed) {
    // The whole order of a visit: the first vehicle, then the draws of the later levels.
    auto order = [this](std::uint64_t seed) {
        engine::EngineHost::seedRandom(seed);
        key(kRight);
        key(kEnter);
        runFor(0.7);
        PuzzlePicLayer* layer = puzzle();
        // A missing layer gives the order {0} instead of a crash, and the permutation check below
        // then fails.
        std::vector<int> out{layer ? layer->getCurrentVehicle() : 0};
        // Drawing directly takes the numbers from the same supply the later levels use, so the
        // whole order is known without playing six levels.
        for (int i = 0; layer && i < 5; ++i) out.push_back(layer->getRadonNum());
        key(kBack);
        runFor(3);  // a fresh menu at rest
        return out;
    };
    launchToMenu();
    // Kept unsorted for the comparisons below; only the copy is sorted, to show that the order
    // holds each of 1 to 6 once.
    const std::vector<int> first = order(1);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The second visit with seed 1 must repeat the first although another visit lies between them,
    // so nothing but the seed may steer the order.
    EXPECT_EQ(order(1), first);
    EXPECT_NE(order(2), first);
}

TEST_F(PuzzleTest, SixLevelsByRemoteWithTheFocusKeptAcrossLevels) {
    PuzzlePicLayer* layer = openPuzzle(5);
    waitForDeal(layer);
    engine::SettingsStore& store = engine::SettingsStore::shared();
    engine::Sprite* frame = layer->getFocusFrame();
    const double w = frame->getContentSize().width;
    // The second and third positions depend on the width of the frame's picture. A frame 300 wide
    // would stand at x = 144 + 174 - 18 = 300 and x = 144 + 144 + 174 - 36 + 1 = 427.
    const engine::Vec2 at[] = {{177, 100},
                               {static_cast<float>(0.48 * w + 174 - 18), 100},
                               {static_cast<float>(0.48 * w + 0.48 * w + 174 - 36 + 1), 100}};

    // Left at 0 and Right at 2 do nothing; the frame never wraps.
    struct Step {
        int key;
        int index;
    };
    // The list tries both ends: Left at once while at 0, and Right a second time while at 2. In
    // both cases the index and the frame must stay where they are.
    const Step steps[] = {{kLeft, 0}, {kRight, 1}, {kRight, 2}, {kRight, 2},
                          {kLeft, 1}, {kRight, 2}, {kLeft, 1},  {kLeft, 0}};
    for (const Step& s : steps) {
        key(s.key);
        // Gives the frame time to finish its move, because its position is compared exactly.
        runFor(0.15);
        EXPECT_EQ(store.getIntegerForKey(PuzzlePicLayer::kFocusIndexKey), s.index);
        EXPECT_EQ(frame->getPosition(), at[s.index]) << "after key " << s.key;
    }

    for (int level = 1; level <= 6; ++level) {
        ASSERT_EQ(layer->getLevelCount(), level);
        // Read before the pieces are placed, while the number surely still belongs to this level.
        const int vehicle = layer->getCurrentVehicle();
        placeAllByRemote(layer);
        ASSERT_TRUE(layer->getTrayPieces().empty()) << "level " << level;
        // Smoke only for the motorcycle (5 frames) and the train (7 frames).
        std::vector<std::string> smoke;
        for (const auto& child : layer->getPictureNode()->getChildren())
            if (child->describeFrame().find("smoke") != std::string::npos)
                smoke.push_back(child->describeFrame());
        if (vehicle == 1 || vehicle == 6) {
            ASSERT_EQ(smoke.size(), 1u) << "vehicle " << vehicle;
            // rfind with start 0 returns 0 only when the name begins with the given text, so any
            // frame number of the smoke animation passes.
            EXPECT_EQ(smoke[0].rfind(vehicle == 1 ? "s12motorsmoke" : "s12trainsmoke", 0), 0u);
        } else {
            EXPECT_TRUE(smoke.empty()) << "vehicle " << vehicle << ": " << smoke.size();
        }
        // Enter over an empty slot does nothing and plays nothing.
        const int snaps = static_cast<int>(effectTimes("partusing.wav").size());
        // The tray is empty by now, so whichever slot has the focus has nothing to place.
        key(kEnter);
        frames(1);
        EXPECT_EQ(static_cast<int>(effectTimes("partusing.wav").size()), snaps);
        // Index and frame position are noted before the level changes, because the new level must
        // take over both instead of going back to the first slot.
        const int index = store.getIntegerForKey(PuzzlePicLayer::kFocusIndexKey);
        const engine::Vec2 where = frame->getPosition();
        if (level < 6) {
            waitForNextLevel(layer);
            EXPECT_EQ(store.getIntegerForKey(PuzzlePicLayer::kFocusIndexKey), index);
            EXPECT_EQ(frame->getPosition(), where);
        }
    }
    EXPECT_EQ(effectTimes("succeed.mp3").size(), 6u);
    runFor(3.6);
    EXPECT_EQ(effectTimes("tgfgameWin.mp3").size(), 1u);
    EXPECT_EQ(layer->getLevelCount(), 6);
}

// --- Dealing ---------------------------------------------------------------------------------

TEST_F(PuzzleTest, DealingThreeAtTheStartThenOnePerRefillIntoTheFreedSlot) {
    PuzzlePicLayer* layer = openPuzzle();
    // Every outline shows from the first deal until 1 s later, then hides.
    ASSERT_TRUE(runUntil([layer] { return !layer->getTrayPieces().empty(); }, 2));
    // The first fly-in sound marks the moment of the deal more exactly than the clock does after
    // the wait.
    const double dealt = effectTimes("flyin.wav").at(0);
    const std::vector<engine::Node*> lines = outlines(layer);
    ASSERT_FALSE(lines.empty());
    for (engine::Node* line : lines) {
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible()) << line->getTag();
    }
    // Stops one frame before the 1 s mark. The wait is worked out from the logged time, so frames
    // already spent since the deal do not shift it.
    runFor(dealt + 1.0 - kFrame - engine::Clock::now());
    for (engine::Node* line : lines) EXPECT_TRUE(line->isVisible()) << line->getTag();
    frames(3);  // to 1 s and 2 frames after the deal
    for (engine::Node* line : lines) EXPECT_FALSE(line->isVisible()) << line->getTag();

    waitForDeal(layer);
    // Tray and pool together are all the pieces of this vehicle. No piece may fly in twice, so
    // this is also the final number of fly-in sounds.
    const std::size_t total = layer->getTrayPieces().size() + layer->getPoolSize();
    ASSERT_EQ(layer->getTrayPieces().size(), 3u);
    EXPECT_EQ(effectTimes("flyin.wav").size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Sprite* piece = trayPiece(layer, i);
        EXPECT_EQ(piece->getPosition(), kSlots[i]);
        EXPECT_FLOAT_EQ(piece->getRotation(), 270);
        EXPECT_TRUE(piece->isVisible());
        EXPECT_EQ(layer->slotKeyOf(piece->getTag()), std::to_string(i + 1));
    }

    // The middle piece placed: one new piece, into slot "2" only.
    engine::Sprite* left = trayPiece(layer, 0);
    // The outer pieces are remembered before the placement, because the tray's indexes shift once
    // the middle one leaves.
    engine::Sprite* right = trayPiece(layer, 2);
    touchDown(onScreen(trayPiece(layer, 1)));
    touchUp(kFarAway);
    runFor(0.55);
    EXPECT_EQ(effectTimes("flyin.wav").size(), 4u);
    ASSERT_EQ(layer->getTrayPieces().size(), 3u);
    // The tray lists pieces in the order they were dealt, not by slot: after the middle piece has
    // gone it holds left, right and refill. The refill is therefore at index 2 although it lies in
    // slot "2", at kSlots[1].
    engine::Sprite* refill = trayPiece(layer, 2);
    EXPECT_EQ(layer->slotKeyOf(refill->getTag()), "2");
    EXPECT_EQ(refill->getPosition(), kSlots[1]);
    EXPECT_FLOAT_EQ(refill->getRotation(), 270);
    EXPECT_EQ(left->getPosition(), kSlots[0]);
    EXPECT_EQ(right->getPosition(), kSlots[2]);

    // Once the pool is empty a placement deals nothing and the slot stays empty.
    placeAllByTouch(layer);
    // Each piece of the vehicle flew in exactly once, and the placements after the last one dealt
    // nothing.
    EXPECT_EQ(effectTimes("flyin.wav").size(), total);
}

TEST_F(PuzzleTest, ATouchThatBeginsOffEveryPieceAndEndsOnOnePicksNothing) {
    PuzzlePicLayer* layer = openPuzzle();
    waitForDeal(layer);
    // The copy holds its own references and the order, so the comparison after the touch also
    // notices a piece that was swapped or moved within the tray.
    const std::vector<engine::RefPtr<engine::Sprite>> tray = layer->getTrayPieces();
    ASSERT_EQ(tray.size(), 3u);
    const std::size_t pool = layer->getPoolSize();
    engine::Sprite* target = tray[1].get();
    touchDown(kFarAway);
    touchMove(onScreen(target));
    touchUp(onScreen(target));
    // -1 stands for no pick. Only the place where a touch begins chooses a piece, so ending on one
    // has no effect.
    EXPECT_EQ(layer->getSelectedTag(), -1);
    runFor(0.3);
    EXPECT_EQ(layer->getTrayPieces(), tray);
    EXPECT_EQ(layer->getPoolSize(), pool);
    EXPECT_TRUE(effectTimes("partusing.wav").empty());
    for (std::size_t i = 0; i < tray.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tray[i]->getPosition(), kSlots[i]);
        EXPECT_FLOAT_EQ(tray[i]->getScale(), 1);
        EXPECT_EQ(outlineOf(layer, tray[i].get())->numberOfRunningActions(), 0);  // no blink
    }
}

// --- Completion ------------------------------------------------------------------------------

TEST_F(PuzzleTest, CompletionTimeLineRunsOnceAlsoWithEnterAfterTheLastPiece) {
    PuzzlePicLayer* layer = openPuzzle(3);
    waitForDeal(layer);
    const int vehicle = layer->getCurrentVehicle();
    const std::string name = kNameSounds[vehicle - 1];
    placeAllByRemote(layer);
    ASSERT_TRUE(layer->getTrayPieces().empty());
    ASSERT_EQ(effectTimes("succeed.mp3").size(), 1u);
    // The log gives the exact time of completion; the helper has stepped further frames since the
    // last piece was placed.
    const double done = effectTimes("succeed.mp3")[0];
    // The tray is already empty, so these Enters must not start the completion a second time.
    for (int i = 0; i < 3; ++i) {
        key(kEnter);
        frames(1);
    }

    while (engine::Clock::now() < done + 1.6) frames(1);
    const std::vector<double> said = effectTimes(name);
    // The vehicle's name is said twice, at completion and 1.5 s later, and 1.6 s takes in both.
    ASSERT_EQ(said.size(), 2u);
    // An event can only fall on a frame, so one frame of delay is allowed, plus a little for
    // rounding.
    EXPECT_NEAR(said[0], done, kFrame + 1e-6);
    EXPECT_NEAR(said[1] - said[0], 1.5, kFrame + 1e-6);
    ASSERT_NE(layer->getWordBoard(), nullptr);
    EXPECT_EQ(layer->getWordBoard()->getPosition(), engine::Vec2(478, 680));

    while (layer->getLevelCount() == 1 && engine::Clock::now() < done + 5) frames(1);
    EXPECT_EQ(layer->getLevelCount(), 2);
    EXPECT_NEAR(engine::Clock::now() - done, 3.5, kFrame + 1e-6);
    // The word board belongs to the finished level and must be gone as soon as the next one
    // starts.
    EXPECT_EQ(layer->getWordBoard(), nullptr);
    // A second time line started by the extra Enters would have raised the level to 3 within these
    // 5 s.
    runFor(5);
    EXPECT_EQ(layer->getLevelCount(), 2);
    EXPECT_EQ(effectTimes("succeed.mp3").size(), 1u);
}

TEST_F(PuzzleTest, TheFinishedPictureTapAreaIncludesItsEdgesAndNothingOutside) {
    PuzzlePicLayer* layer = openPuzzle();
    waitForDeal(layer);
    // With the 0.55 s of waitForDeal this makes about 1.15 s since the deal, more than the 1 s
    // after which the outlines hide. Earlier, the picture node would still be running an action of
    // its own.
    runFor(0.6);  // past the dealing sequence on the picture node
    engine::SpriteBatchNode* picture = layer->getPictureNode();
    // This point lies well inside the tap area, so only the pieces still in the tray can be the
    // reason that nothing starts.
    tap({600, 400});
    frames(1);
    EXPECT_EQ(picture->numberOfRunningActions(), 0) << "tray not empty yet";

    placeAllByRemote(layer);
    runFor(2.1);  // the completion's own pulse is over
    ASSERT_EQ(picture->numberOfRunningActions(), 0);
    struct Case {
        engine::Vec2 at;
        bool pulses;
    };
    // The area runs from 200 to 1000 across and from 200 to 600 up, borders included. The points
    // half a unit outside each border must not react.
    const Case cases[] = {
        {{200, 200}, true},      {{1000, 600}, true},    {{200, 600}, true},
        {{1000, 200}, true},     {{600, 400}, true},     {{199.5f, 400}, false},
        {{1000.5f, 400}, false}, {{600, 199.5f}, false}, {{600, 600.5f}, false},
        {{100, 700}, false},
    };
    for (const Case& c : cases) {
        tap(c.at);
        // The second frame moves the pulse on from its start, so that the scale has already risen
        // above 1.
        frames(2);
        EXPECT_EQ(picture->numberOfRunningActions(), c.pulses ? 1 : 0)
            << "(" << c.at.x << ", " << c.at.y << ")";
        if (c.pulses) {
            EXPECT_GT(picture->getScale(), 1.0f);
        }
        // Each case must start from a picture at rest, or a pulse left over from the last tap
        // would count for the next one.
        picture->stopAllActions();
        picture->setScale(1);
    }
}

// --- Visit -----------------------------------------------------------------------------------

TEST_F(PuzzleTest, AVisitReportsItsPageAndLeavesNoFramesSoundsOrLayerBehind) {
    PuzzlePicLayer* layer = openPuzzle();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(engine::SettingsStore::shared().getIntegerForKey(PuzzlePicLayer::kFocusIndexKey), 0);
    EXPECT_EQ(puzzleReports(), (std::vector<Report>{{"PuzzlePicLayer", 1}}));
    EXPECT_EQ(engine::SoundLog::count("preloadBackgroundMusic", "backgroundmusic.mp3"), 1);
    EXPECT_EQ(engine::SoundLog::count("playBackgroundMusic", "backgroundmusic.mp3"), 1);
    EXPECT_EQ(engine::SoundLog::count("preloadEffect", "lineshake.mp3"), 1);
    // Every atlas loaded by the puzzle, as after a long game.
    for (const char* atlas : kAtlases) PersonalApi::addPlist(atlas, layer);
    ASSERT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("s12trainshadow.png"), nullptr);

    key(kBack);
    runFor(0.5);
    ASSERT_EQ(runningName(), "UnitMenuScene");
    EXPECT_EQ(puzzleReports(), (std::vector<Report>{{"PuzzlePicLayer", 1}, {"PuzzlePicLayer", 2}}));
    EXPECT_EQ(engine::Ref::liveCountOf("PuzzlePicLayer"), 0);
    EXPECT_EQ(engine::Ref::liveCountOf("ScreenPoint"), 0);
    for (const char* frame :
         {"s12motorshadow.png", "s12busshadow.png", "s12bicycleshadow.png", "s12planeshadow.png",
          "s12caeshadow.png", "s12trainshadow.png", "s21wordcar.png", "s12motorsmoke1.png"}) {
        EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName(frame), nullptr) << frame;
    }
    for (const char* effect :
         {"pubbicycle.mp3", "pubbus.mp3", "pubcar.mp3", "pubplane.mp3", "pubtrain.mp3",
          "pubmotorcycle.mp3", "flyin.wav", "lineshake.mp3", "partusing.wav", "succeed.mp3",
          "trainsmoke.mp3", "motorvoice.mp3"}) {
        EXPECT_EQ(engine::SoundLog::count("unloadEffect", effect), 1) << effect;
    }
    EXPECT_EQ(engine::SoundLog::count("unloadEffect", "backgroundmusic.mp3"), 0);
    EXPECT_EQ(engine::SoundLog::count("playEffect", "lineshake.mp3"), 0);
    EXPECT_EQ(engine::SoundLog::count("playEffect", "basebackaudio.mp3"), 1);
}

TEST_F(PuzzleTest, AGarbageSettingsStoreReadsIndexZeroAndTheNextWriteRepairsIt) {
    PuzzlePicLayer* layer = openPuzzle();
    waitForDeal(layer);
    engine::SettingsStore& store = engine::SettingsStore::shared();
    const std::string path = store.filePath();
    ASSERT_FALSE(path.empty());
    {
        std::ofstream f(path, std::ios::trunc);
        // The tags are never closed, so the file cannot be parsed, and the 2 that it already holds
        // must not be taken as the index.
        f << "<plist><dict><key>currentFocusIndex</key><integer>2";  // cut off mid-write
    }
    engine::Log::clear();
    // Reads the damaged file again in place of the values held in memory, as a fresh start would.
    store.reload();
    // The unreadable index counts as 0, so Right leads to slot 1. Had the 2 been used, the focus
    // would have stayed at the right end.
    key(kRight);
    runFor(0.15);
    EXPECT_TRUE(engine::Log::contains("settings.plist")) << "the store names the bad file";
    EXPECT_EQ(layer->getFocusIndex(), 0);
    EXPECT_EQ(layer->getFocusFrame()->getPosition(), layer->focusPosition(1));
    // Read from the disk and not through the store, to show that the key press replaced the
    // damaged file with a complete one.
    const engine::PlistValue written = engine::Plist::readFile(path);
    EXPECT_EQ(written["currentFocusIndex"].asInt(-1), 1);
}

// --- Faults mended ---------------------------------------------------------------------------

TEST_F(PuzzleTest, APiecePlacedDuringItsFlightEndsAtItsOutlineUprightAndShown) {
    PuzzlePicLayer* layer = openPuzzle();
    runUntil([layer] { return !layer->getTrayPieces().empty(); }, 2);
    ASSERT_FALSE(layer->getTrayPieces().empty());
    frames(3);  // within the first 0.2 s: not shown yet, still at its place in the picture
    engine::Sprite* piece = trayPiece(layer, 0);
    // Flying pieces stay hidden at first, yet they are already in the tray and can be picked,
    // which is the case tested here.
    ASSERT_FALSE(piece->isVisible());
    engine::Node* outline = outlineOf(layer, piece);
    touchDown(onScreen(piece));
    ASSERT_EQ(layer->getSelectedTag(), piece->getTag());
    touchUp(kFarAway);
    // If the flight went on after the placement, it would carry the piece off to its tray slot
    // during this time.
    runFor(0.6);  // longer than what was left of the flight
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(piece->getPosition(), outline->getPosition());
    EXPECT_FLOAT_EQ(piece->getRotation(), 270);
    EXPECT_FLOAT_EQ(piece->getScale(), 1);
    // Neither the flight nor the placing move may be left on the piece, since either could still
    // change it later.
    EXPECT_EQ(piece->numberOfRunningActions(), 0);
}

TEST_F(PuzzleTest, APiecePutBackDuringItsFlightIsAtItsSlotUprightWhenThePutBackEnds) {
    PuzzlePicLayer* layer = openPuzzle();
    runUntil([layer] { return !layer->getTrayPieces().empty(); }, 2);
    frames(9);  // 0.15 s into the flight: not shown yet, still at its place in the picture
    engine::Sprite* piece = trayPiece(layer, 1);
    ASSERT_FALSE(piece->isVisible());
    // Makes sure that the piece has not reached its slot yet; otherwise the position check after
    // the put-back would prove nothing.
    ASSERT_NE(piece->getPosition(), kSlots[1]);
    touchDown(onScreen(piece));
    ASSERT_EQ(layer->getSelectedTag(), piece->getTag());
    focusTo(2);
    key(kEnter);  // puts the finger's piece back first; the third slot's piece is still flying
    // 9 and 14 frames make 23, about 0.38 s of a flight of 0.5 s. A put-back that merely let the
    // flight run on would not be finished by now.
    frames(14);   // the put-back move is over; the flight would still have 0.12 s to go
    EXPECT_EQ(piece->getPosition(), kSlots[1]);
    EXPECT_FLOAT_EQ(piece->getRotation(), 270);
    EXPECT_FLOAT_EQ(piece->getScale(), 1);
    EXPECT_TRUE(piece->isVisible());
    EXPECT_EQ(piece->numberOfRunningActions(), 0);
    touchUp(kFarAway);
    frames(1);
    EXPECT_EQ(piece->getPosition(), kSlots[1]) << "the released finger no longer holds a pick";
}

TEST_F(PuzzleTest, VehicleNumbersRunOutWithALogLineInsteadOfACrash) {
    PuzzlePicLayer* layer = openPuzzle();
    std::set<int> drawn{layer->getCurrentVehicle()};
    // The opening level has taken one number, so five draws use up the other five.
    for (int i = 0; i < 5; ++i) drawn.insert(layer->getRadonNum());
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6}));
    engine::Log::clear();
    // 0 lies outside the vehicle numbers 1 to 6, so callers can tell it from a real draw.
    EXPECT_EQ(layer->getRadonNum(), 0);
    EXPECT_EQ(engine::Log::count("every vehicle has been played"), 1);
}

TEST_F(PuzzleTest, OneFingerAtATimeHoldsThePick) {
    PuzzlePicLayer* layer = openPuzzle();
    waitForDeal(layer);
    engine::Sprite* a = trayPiece(layer, 0);
    engine::Sprite* b = trayPiece(layer, 1);
    engine::Node* outlineB = outlineOf(layer, b);
    touchDown(onScreen(a), 1);
    touchDown(onScreen(b), 2);  // ignored: finger 1 holds the pick
    frames(1);
    EXPECT_EQ(layer->getSelectedTag(), a->getTag());
    EXPECT_FLOAT_EQ(b->getScale(), 1);
    EXPECT_EQ(outlineB->numberOfRunningActions(), 0);
    // The second finger never got a pick, so its release must neither place a piece nor end the
    // pick of the first finger.
    touchUp(kFarAway, 2);  // places nothing
    runFor(0.3);
    EXPECT_EQ(layer->getTrayPieces().size(), 3u);
    EXPECT_EQ(layer->getSelectedTag(), a->getTag());
    touchUp(kFarAway, 1);
    runFor(0.3);
    EXPECT_EQ(a->getPosition(), outlineOf(layer, a)->getPosition());
    EXPECT_EQ(b->getPosition(), kSlots[1]);
    EXPECT_EQ(layer->getSelectedTag(), -1);

    // A cancelled finger puts its pick back, and the next finger can pick.
    runFor(0.3);
    // After a was placed the tray holds b, the former third piece and the refill, so index 1 is
    // the piece in slot "3".
    engine::Sprite* c = trayPiece(layer, 1);
    touchDown(onScreen(c), 3);
    // The position passed here is (0, 0), far from the piece; the finger's id alone links the
    // cancel to its pick.
    engine::EngineHost::touchesCancel({3}, {0}, {0});
    runFor(0.3);
    EXPECT_EQ(layer->getSelectedTag(), -1);
    EXPECT_FLOAT_EQ(c->getScale(), 1);
    EXPECT_EQ(outlineOf(layer, c)->numberOfRunningActions(), 0);
    // Picking again at once shows that the cancelled finger no longer blocks the others.
    touchDown(onScreen(b), 4);
    EXPECT_EQ(layer->getSelectedTag(), b->getTag());
    touchUp(kFarAway, 4);
}

TEST_F(PuzzleTest, EnterWhileAFingerHoldsAPickPutsItBackThenPlacesTheFocusedPiece) {
    PuzzlePicLayer* layer = openPuzzle();
    waitForDeal(layer);
    engine::Sprite* held = trayPiece(layer, 0);
    engine::Sprite* focused = trayPiece(layer, 1);
    engine::Node* heldOutline = outlineOf(layer, held);
    // The focus goes to the second slot and the finger to the first, so the piece that Enter
    // places differs from the one being held.
    focusTo(1);
    touchDown(onScreen(held));
    runFor(0.2);
    key(kEnter);
    runFor(0.3);
    EXPECT_EQ(layer->getSelectedTag(), -1);
    EXPECT_EQ(held->getPosition(), kSlots[0]);
    EXPECT_FLOAT_EQ(held->getScale(), 1);
    EXPECT_FALSE(heldOutline->isVisible());
    // The blink must end with the pick, or the outline of a piece that is back in the tray would
    // go on showing.
    EXPECT_EQ(heldOutline->numberOfRunningActions(), 0);
    EXPECT_EQ(focused->getPosition(), outlineOf(layer, focused)->getPosition());
    touchUp(kFarAway);
    runFor(0.3);
    EXPECT_EQ(held->getPosition(), kSlots[0]) << "the release finds no pick";
    // Putting a piece back must not enter it in the tray a second time, for a duplicate would keep
    // the level from completing.
    EXPECT_EQ(std::count(layer->getTrayPieces().begin(), layer->getTrayPieces().end(),
                         engine::RefPtr<engine::Sprite>(held)),
              1);
}

// --- Broken layout files ---------------------------------------------------------------------

// A copy of the asset pack (links to its files) with rewritten layout lists.
class BrokenPackTest : public PuzzleTest {
  protected:
    void SetUp() override {
        PuzzleTest::SetUp();
        // A skip in the base SetUp returns only from that method, so this one goes on running and
        // must stop by itself when there is no pack.
        if (pack.empty()) return;
        original_ = pack;
        pack = std::string(WHEELORA_BINARY_DIR) + "/puzzle-broken-pack";
        // Builds the folder anew each time, so lists rewritten by an earlier test do not carry
        // over. It holds one link per file of the real pack, and the tests replace only the lists
        // they change.
        std::system(("rm -rf '" + pack + "' && mkdir -p '" + pack + "' && ln -s '" + original_ +
                     "'/* '" + pack + "'/")
                        .c_str());
    }

    // Rewrites a layout list of the copy: edit gets each vehicle's array and returns the new one
    // (null drops the key).
    void rewrite(const std::string& file,
                 const std::function<engine::PlistValue(const engine::PlistValue&)>& edit) {
        // Always starts from the untouched list in the real pack, so rewriting the same file again
        // does not build on an earlier edit.
        const engine::PlistValue in = engine::Plist::readFile(original_ + "/" + file);
        engine::PlistValue out = engine::PlistValue::dict();
        for (const char* key : kKeys) {
            const std::string k = std::string(key) + "Child";
            engine::PlistValue list = edit(in[k]);
            if (!list.isNull()) out.set(k, list);
        }
        const std::string path = pack + "/" + file;
        // The path is a link into the real pack. Writing without removing it first would follow
        // the link and change the original list for every other test.
        std::remove(path.c_str());
        ASSERT_TRUE(engine::Plist::writeXmlFile(out, path));
    }

    // The array with entry i changed by fn (fn may erase keys).
    static engine::PlistValue withEntry(const engine::PlistValue& list, std::size_t i,
                                        const std::function<void(engine::PlistValue&)>& fn) {
        engine::PlistValue out = engine::PlistValue::array();
        for (std::size_t j = 0; j < list.size(); ++j) {
            engine::PlistValue entry = list[j];
            // Only the chosen entry is edited; the others pass through in their old order, which
            // matters because piece tags follow the position in the list.
            if (j == i) fn(entry);
            out.push(entry);
        }
        return out;
    }

    std::string original_;
};

TEST_F(BrokenPackTest, VehiclesWithoutPiecesCompleteAtOnceAndTheSixthWins) {
    // Returning null for each vehicle leaves a valid file with no keys, so the list can be read
    // but has nothing for any level.
    rewrite("VehicleChild.plist", [](const engine::PlistValue&) { return engine::PlistValue(); });
    PuzzlePicLayer* layer = openPuzzle();
    for (int level = 1; level <= 6; ++level) {
        ASSERT_EQ(layer->getLevelCount(), level);
        // The sound log adds up over all levels, so level 3 is complete once three of these sounds
        // are in it.
        runUntil([level] { return effectTimes("succeed.mp3").size() >= std::size_t(level); }, 4);
        ASSERT_EQ(effectTimes("succeed.mp3").size(), std::size_t(level));
        EXPECT_TRUE(effectTimes("flyin.wav").empty());
        EXPECT_TRUE(layer->getTrayPieces().empty());
        // Passes the 3.5 s to the next level's start, or to the win after the sixth level.
        runFor(3.6);
    }
    EXPECT_EQ(effectTimes("tgfgameWin.mp3").size(), 1u);
    EXPECT_EQ(layer->getLevelCount(), 6);
    EXPECT_EQ(engine::Log::count("VehicleChild.plist has no list"), 6);  // once per level
}

TEST_F(BrokenPackTest, TwoPiecesLeaveTheThirdSlotEmptyAndStillComplete) {
    rewrite("VehicleChild.plist", [](const engine::PlistValue& list) {
        engine::PlistValue out = engine::PlistValue::array();
        out.push(list[0]);
        out.push(list[1]);
        return out;
    });
    PuzzlePicLayer* layer = openPuzzle();
    waitForDeal(layer);
    // Two fly-ins and not three: the deal stops when the pieces run out.
    EXPECT_EQ(effectTimes("flyin.wav").size(), 2u);
    ASSERT_EQ(layer->getTrayPieces().size(), 2u);
    // The sweep also presses Enter over the third slot, which has been empty since the deal and
    // must be passed over.
    placeAllByRemote(layer);
    EXPECT_TRUE(layer->getTrayPieces().empty());
    EXPECT_EQ(effectTimes("succeed.mp3").size(), 1u);
    EXPECT_EQ(effectTimes("flyin.wav").size(), 2u);
}

TEST_F(BrokenPackTest, BadEntriesAreLoggedOnceAndPutBackWithoutCrashing) {
    // Entry 0 without a tag, entry 1 with a tag outside the list; entry 2's outline is missing.
    rewrite("VehicleChild.plist", [](const engine::PlistValue& list) {
        // A piece without a tag keeps the engine's default of -1, and this is how it appears in
        // the set of leftovers below.
        engine::PlistValue out = withEntry(list, 0, [](engine::PlistValue& e) { e.erase("tag"); });
        return withEntry(
            out, 1, [](engine::PlistValue& e) { e.set("tag", engine::PlistValue::string("150")); });
    });
    rewrite("LineList.plist", [](const engine::PlistValue& list) {
        engine::PlistValue out = engine::PlistValue::array();
        // Leaves out the outline at index 2, which belongs to piece 103. The piece itself still
        // has a correct entry, so only placing it can fail.
        for (std::size_t j = 0; j < list.size(); ++j)
            if (j != 2) out.push(list[j]);
        return out;
    });
    PuzzlePicLayer* layer = openPuzzle();
    // Deal everything onto the tray by placing the good pieces, then try every bad one twice.
    for (int round = 0; round < 6; ++round) {
        waitForDeal(layer);
        // A copy, because placing a good piece removes it from the tray and adds a refill while
        // the loop is still running.
        const std::vector<engine::RefPtr<engine::Sprite>> tray = layer->getTrayPieces();
        for (const auto& piece : tray) {
            for (int attempt = 0; attempt < 2; ++attempt) {
                touchDown(onScreen(piece.get()));
                touchUp(kFarAway);
                runFor(0.3);
                // Slot "3" gives "03", so 3 - 1 = 2. A piece that has left the tray may have no
                // key; the added "0" keeps stoi from throwing and gives -1, and focusTo then
                // presses Left once more at slot 0, which does nothing.
                focusTo(std::stoi("0" + layer->slotKeyOf(piece->getTag())) - 1);
                key(kEnter);
                runFor(0.3);
            }
        }
    }
    waitForDeal(layer);
    std::set<int> left;
    for (const auto& piece : layer->getTrayPieces()) {
        left.insert(piece->getTag());
        EXPECT_FLOAT_EQ(piece->getScale(), 1) << piece->getTag();
        const std::string key = layer->slotKeyOf(piece->getTag());
        ASSERT_FALSE(key.empty());
        // After every failed try the piece must be back exactly in the slot its key names, not at
        // the place where it was dropped.
        EXPECT_EQ(piece->getPosition(), kSlots[std::stoi(key) - 1]) << piece->getTag();
    }
    // Only the three faulty pieces remain. Each fills one slot, so all good pieces must have
    // passed through the tray to get here.
    EXPECT_EQ(left, (std::set<int>{-1, 150, 103}));
    // The shadow keeps the default tag, -1, like the piece without one: it is left alone.
    int shadows = 0;
    for (const auto& child : layer->getPictureNode()->getChildren()) {
        if (child->describeFrame().find("shadow") == std::string::npos) continue;
        ++shadows;
        EXPECT_FLOAT_EQ(child->getScale(), 1);
        EXPECT_TRUE(child->isVisible());
    }
    EXPECT_EQ(shadows, 1);
    // Three pieces can never be placed, so the level must not count as complete.
    EXPECT_TRUE(effectTimes("succeed.mp3").empty());
    // Each faulty piece was tried at least twice by touch and twice by Enter, yet each fault may
    // appear in the log just once.
    EXPECT_EQ(engine::Log::count("has no tag"), 1);
    EXPECT_EQ(engine::Log::count("piece tag 150 is outside the piece list"), 1);
    EXPECT_EQ(engine::Log::count("piece 103 has no outline"), 1);
    EXPECT_EQ(runningName(), "PuzzlePicScene");
}

}  // namespace
}  // namespace game_test
