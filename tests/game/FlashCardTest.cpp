// The flash-card book, opened from the menu with Enter (the default focus is the cards): the
// fly-in, the pages in both languages, swipes, buttons and keys, the language toggle, the second
// atlas, the touch block while a page speaks, leaving, and page files that are broken.

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/base/Random.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "flashcard/VehicleFlashCardLayer.h"
#include "flashcard/VehicleFlashCardScene.h"

namespace game_test {
namespace {

using Layer = VehicleFlashCardLayer;

// Each step that ends in a call and starts the next timed step (a delay, then a call) ends one
// frame late: an action takes its first step a frame after it is run, with no time counted.
constexpr double kStep = kFrame;

const engine::Vec2 kPrevious(60, 713), kNext(961, 713), kLanguage(93, 76), kCard(485, 465);

// One page: its picture, its texts and its sounds in English and Chinese.
struct Page {
    const char* picture;  // a word page's frame, or a sentence page's frame prefix
    const char* textE;
    const char* textC;
    const char* soundE;
    const char* soundC;
};

const Page kPages[Layer::kPageCount] = {
    {"fcbicycle.png", "fcbicycleE.png", "fcbicycleC.png", "pubbicycle.mp3", "bicycleC.mp3"},
    {"fcmousehome", "fcmousehomeE.png", "fcmousehomeC.png", "pubmouseigohome.mp3",
     "mouseigohomeC.mp3"},
    {"fcmotorcycle.png", "fcmotorcycleE.png", "fcmotorcycleC.png", "pubmotorcycle.mp3",
     "motorcycleC.mp3"},
    {"fcdoghome", "fcdoghomeE.png", "fcdoghomeC.png", "pubdogigohome.mp3", "dogigohomeC.mp3"},
    {"fccar.png", "fccarE.png", "fccarC.png", "pubcar.mp3", "carC.mp3"},
    {"fccathome", "fccathomeE.png", "fccathomeC.png", "pubcatigohome.mp3", "catigohomeC.mp3"},
    {"fcbus.png", "fcbusE.png", "fcbusC.png", "pubbus.mp3", "busC.mp3"},
    {"fclionhome", "fclionhomeE.png", "fclionhomeC.png", "publionigohome.mp3", "lionigohomeC.mp3"},
    {"fcplane.png", "fcplaneE.png", "fcplaneC.png", "pubplane.mp3", "planeC.mp3"},
    {"fccrochome", "fccrochomeE.png", "fccrochomeC.png", "pubcrocigohome.mp3", "crocigohomeC.mp3"},
    {"fctrain.png", "fctrainE.png", "fctrainC.png", "pubtrain.mp3", "trainC.mp3"},
    {"fcelephanthome", "fcelephanthomeE.png", "fcelephanthomeC.png", "pubelephantigohome.mp3",
     "elephantigohomeC.mp3"},
};

int playCount(const std::string& file) {
    return engine::SoundLog::count("playEffect", file);
}

// The name of the frame a sprite shows ("" for none).
std::string shownFrame(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->displayFrame() ? sprite->displayFrame()->getName() : "";
}

class FlashCardTest : public GameTest {
  protected:
    // From a fresh menu, Enter opens the cards through the loading screen; t0 is the moment the
    // book was made (its first card sound).
    void openBook() {
        // A book opened before in the same test is forgotten first.
        if (running()) {
            TearDown();
            SetUp();
        }
        launchToMenu();
        key(kEnter);
        runUntil([] { return runningName() == "VehicleFlashCardScene"; }, 2);
        ASSERT_EQ(runningName(), "VehicleFlashCardScene");
        ASSERT_NE(book(), nullptr);
        const std::vector<double> fly = effectTimes("fcCardFlyMusic.mp3");
        ASSERT_FALSE(fly.empty());
        t0 = fly.front();
    }
    // Opens the book and waits until page 0 takes touches.
    void openBookReady() {
        openBook();
        waitReady();
    }
    // Runs the engine to t0 + seconds.
    void at(double seconds) const { runFor(t0 + seconds - engine::Clock::now()); }

    static Layer* book() { return runningLayer<Layer>(); }
    static engine::Node* child(int tag) { return book() ? book()->getChildByTag(tag) : nullptr; }

    // Steps frames until touch ends are handled again (at most 3 s).
    static void waitReady() {
        runUntil([] { return book()->isTouchReady(); }, 3);
        ASSERT_TRUE(book()->isTouchReady());
    }

    // A finger that goes down at one design point, moves to another and goes up there.
    static void swipe(const engine::Vec2& from, const engine::Vec2& to, int id = 1) {
        touchDown(from, id);
        touchMove(to, id);
        touchUp(to, id);
    }

    // The tags 101..112 and 201..212 that are present: texts and pictures of any page.
    static std::vector<int> pageNodes() {
        std::vector<int> tags;
        for (int p = 0; p < Layer::kPageCount; ++p) {
            if (child(Layer::kTagFirstText + p)) tags.push_back(Layer::kTagFirstText + p);
            if (child(Layer::kTagFirstPicture + p)) tags.push_back(Layer::kTagFirstPicture + p);
        }
        return tags;
    }

    // The page shown is `page` alone, with its picture, its text in `language` and its buttons.
    static void expectPage(int page, int language) {
        SCOPED_TRACE("page " + std::to_string(page) + " language " + std::to_string(language));
        ASSERT_EQ(book()->getPageIndex(), page);
        EXPECT_EQ(pageNodes(),
                  (std::vector<int>{Layer::kTagFirstText + page, Layer::kTagFirstPicture + page}));
        const Page& want = kPages[page];
        engine::Node* picture = child(Layer::kTagFirstPicture + page);
        engine::Node* text = child(Layer::kTagFirstText + page);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(text, nullptr);
        const std::string frame = shownFrame(picture);
        if (page % 2 == 0) {
            EXPECT_EQ(frame, want.picture);
        } else {
            const std::string prefix = want.picture;
            EXPECT_TRUE(frame == prefix + "1.png" || frame == prefix + "2.png") << frame;
        }
        EXPECT_EQ(shownFrame(text), language == 0 ? want.textE : want.textC);
        EXPECT_EQ(picture->getPosition(), engine::Vec2(485, 530));
        EXPECT_EQ(text->getPosition(), engine::Vec2(485, 310));
        EXPECT_EQ(picture->getZOrder(), 100);
        EXPECT_EQ(text->getZOrder(), 100);
        EXPECT_EQ(child(Layer::kTagPreviousButton) != nullptr, page != 0);
        EXPECT_EQ(child(Layer::kTagNextButton) != nullptr, page != book()->pageCount() - 1);
    }

    double t0 = 0;
};

TEST_F(FlashCardTest, FlyInTimeLine) {
    openBook();
    EXPECT_EQ(reports().back(), (Report{"VehicleFlashCardLayer", 1}));
    engine::Node* background = child(Layer::kTagBackground);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->describeFrame(), "flashcardbg.jpg");
    EXPECT_EQ(background->getPosition(), engine::Vec2(512, 384));
    EXPECT_EQ(background->getZOrder(), -1);
    // The language button waits, hidden, at its place; page 0 has only the next button.
    engine::Node* language = child(Layer::kTagLanguageButton);
    ASSERT_NE(language, nullptr);
    EXPECT_FALSE(language->isVisible());
    EXPECT_EQ(shownFrame(language), "englishBtn.png");
    EXPECT_EQ(language->getPosition(), engine::Vec2(93, 76));
    EXPECT_EQ(language->getZOrder(), 1);
    EXPECT_EQ(child(Layer::kTagPreviousButton), nullptr);
    ASSERT_NE(child(Layer::kTagNextButton), nullptr);
    EXPECT_EQ(child(Layer::kTagNextButton)->getPosition(), kNext);

    // Five cards, one every 0.1 s, each with its sound, from (-300, 466) to its landing point.
    at(0.45 + 5 * kStep);
    const std::vector<double> fly = effectTimes("fcCardFlyMusic.mp3");
    ASSERT_EQ(fly.size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(fly[n - 1] - t0, (0.1 + kStep) * (n - 1), kFrame / 2);
        engine::Node* card = child(30 + n);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(shownFrame(card), "cardbg.png");
        EXPECT_EQ(card->getZOrder(), 30 + n);
        EXPECT_FLOAT_EQ(card->getScale(), 0.8f + 0.05f * n);
    }
    EXPECT_LT(child(Layer::kTagTopCard)->getPositionX(), 485);  // the top card is still flying
    at(0.7 + 5 * kStep);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(child(30 + n)->getPosition(), engine::Vec2(590 - 21 * n, 360 + 21 * n)) << n;
    EXPECT_EQ(child(Layer::kTagTopCard)->getPosition(), engine::Vec2(485, 465));

    // Page 0 shows and speaks at 0.7 s.
    EXPECT_TRUE(pageNodes().empty());
    EXPECT_EQ(playCount("pubbicycle.mp3"), 0);
    at(0.7 + 6 * kStep + kFrame);
    expectPage(0, 0);
    const std::vector<double> spoken = effectTimes("pubbicycle.mp3");
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_NEAR(spoken[0] - t0, 0.7 + 6 * kStep, kFrame + 1e-6);

    // Touch ends do nothing until 1.7 s.
    at(1.7 + 6 * kStep);
    tap(kNext);
    tap(kLanguage);
    EXPECT_EQ(book()->getPageIndex(), 0);
    EXPECT_EQ(playCount("fcBtnMusic.mp3"), 0);
    EXPECT_EQ(playCount("fcECbtnMusic.mp3"), 0);
    at(1.7 + 7 * kStep + kFrame);
    tap(kNext);
    EXPECT_EQ(playCount("fcBtnMusic.mp3"), 1);
    expectPage(1, 0);
}

TEST_F(FlashCardTest, EveryPageForwardAndBackInBothLanguages) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        openBookReady();
        if (language == 1) {
            tap(kLanguage);
            ASSERT_EQ(book()->getLanguage(), 1);
        }
        expectPage(0, language);
        auto turn = [&](int keyCode, int page) {
            const Page& want = kPages[page];
            const char* sound = language == 0 ? want.soundE : want.soundC;
            const int spoken = playCount(sound);
            const int clicks = playCount("fcBtnMusic.mp3");
            key(keyCode);  // keys need no wait for the touch block
            EXPECT_EQ(playCount(sound), spoken + 1) << sound;
            EXPECT_EQ(playCount("fcBtnMusic.mp3"), clicks + 1);
            expectPage(page, language);
            if (page % 2 == 1) {
                // The sentence picture runs its two frames, 0.2 s each, over and over.
                engine::Node* picture = child(Layer::kTagFirstPicture + page);
                const std::string prefix = want.picture;
                EXPECT_EQ(shownFrame(picture), prefix + "1.png");
                runFor(0.3);
                EXPECT_EQ(shownFrame(picture), prefix + "2.png");
                runFor(0.2);
                EXPECT_EQ(shownFrame(picture), prefix + "1.png");
            }
            frames(1);
        };
        for (int page = 1; page < Layer::kPageCount; ++page) turn(kRight, page);
        // No page after the last.
        const int clicks = playCount("fcBtnMusic.mp3");
        key(kRight);
        EXPECT_EQ(playCount("fcBtnMusic.mp3"), clicks);
        expectPage(11, language);
        for (int page = Layer::kPageCount - 2; page >= 0; --page) turn(kLeft, page);
        key(kLeft);
        EXPECT_EQ(playCount("fcBtnMusic.mp3"), clicks + 11);
        expectPage(0, language);
    }
}

// A swipe on the top card from page `start`: where it goes and what it plays.
struct SwipeCase {
    const char* name;
    int start;
    float fromX, toX;
    int page;    // the page afterwards
    bool turns;  // "fcChangeCardMusic.mp3"; else the page's sound again
};

TEST_F(FlashCardTest, SwipesOnTheTopCard) {
    const SwipeCase cases[] = {
        {"left swipe goes on", 0, 600, 480, 1, true},
        {"right swipe goes back", 1, 300, 420, 0, true},
        {"right swipe on page 0 replays", 0, 300, 420, 0, false},
        {"left swipe on page 11 replays", 11, 600, 480, 11, false},
        {"right swipe on page 11 goes back", 11, 300, 402, 10, true},
        {"exactly 100 to the left replays", 3, 600, 500, 3, false},
        {"exactly 100 to the right replays", 3, 300, 400, 3, false},
        {"a tap on the card replays", 4, 485, 485, 4, false},
    };
    openBookReady();
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        while (book()->getPageIndex() < c.start) key(kRight);
        while (book()->getPageIndex() > c.start) key(kLeft);
        waitReady();
        engine::SoundLog::clear();
        swipe(engine::Vec2(c.fromX, 465), engine::Vec2(c.toX, 465));
        expectPage(c.page, 0);
        EXPECT_EQ(playCount("fcChangeCardMusic.mp3"), c.turns ? 1 : 0);
        // A page turned to speaks its own sound; a page that stays speaks again.
        EXPECT_EQ(playCount(kPages[c.page].soundE), 1);
        EXPECT_FALSE(book()->isTouchReady());
    }
}

TEST_F(FlashCardTest, ButtonsTurnPagesAndEndsOfTheBookDoNothing) {
    openBookReady();
    tap(kPrevious);  // no previous button on page 0
    EXPECT_EQ(playCount("fcBtnMusic.mp3"), 0);
    tap(kNext);
    expectPage(1, 0);
    EXPECT_EQ(playCount("fcBtnMusic.mp3"), 1);
    waitReady();
    tap(kPrevious);
    expectPage(0, 0);
    EXPECT_EQ(playCount("fcBtnMusic.mp3"), 2);
    for (int i = 0; i < 11; ++i) key(kRight);
    waitReady();
    tap(kNext);  // no next button on page 11
    expectPage(11, 0);
    EXPECT_EQ(playCount("fcBtnMusic.mp3"), 13);
}

TEST_F(FlashCardTest, LanguageToggleChangesTextAndSoundButNotThePicture) {
    openBookReady();
    engine::Node* picture = child(Layer::kTagFirstPicture);
    ASSERT_FALSE(child(Layer::kTagLanguageButton)->isVisible());

    // The hidden button's first tap: Chinese, at once.
    tap(kLanguage);
    EXPECT_EQ(book()->getLanguage(), 1);
    EXPECT_EQ(playCount("fcECbtnMusic.mp3"), 1);
    EXPECT_EQ(playCount("bicycleC.mp3"), 1);
    engine::Node* button = child(Layer::kTagLanguageButton);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(shownFrame(button), "chineseBtn.png");
    EXPECT_EQ(button->getPosition(), engine::Vec2(93, 76));
    EXPECT_EQ(button->getZOrder(), 1);
    EXPECT_EQ(child(Layer::kTagFirstPicture), picture);
    expectPage(0, 1);

    // The change blocks touches for 1 s on a word page.
    tap(kLanguage);
    EXPECT_EQ(book()->getLanguage(), 1);
    runFor(1 - kFrame);
    EXPECT_FALSE(book()->isTouchReady());
    runFor(2 * kFrame);
    tap(kLanguage);
    EXPECT_EQ(book()->getLanguage(), 0);
    EXPECT_EQ(shownFrame(child(Layer::kTagLanguageButton)), "englishBtn.png");
    EXPECT_EQ(playCount("pubbicycle.mp3"), 2);
    EXPECT_EQ(child(Layer::kTagFirstPicture), picture);
    expectPage(0, 0);

    // On a sentence page the block lasts 2 s; the next page keeps the language.
    key(kRight);
    waitReady();
    picture = child(Layer::kTagFirstPicture + 1);
    tap(kLanguage);
    expectPage(1, 1);
    EXPECT_EQ(playCount("mouseigohomeC.mp3"), 1);
    EXPECT_EQ(child(Layer::kTagFirstPicture + 1), picture);
    runFor(2 - kFrame);
    EXPECT_FALSE(book()->isTouchReady());
    runFor(2 * kFrame);
    EXPECT_TRUE(book()->isTouchReady());
    key(kRight);
    expectPage(2, 1);
    EXPECT_EQ(playCount("motorcycleC.mp3"), 1);
}

TEST_F(FlashCardTest, SecondAtlasLoadsOnceOnTheWayToPageSix) {
    auto batches = [] {
        int n = 0;
        for (const auto& c : book()->getChildren()) n += c->className() == "SpriteBatchNode";
        return n;
    };
    openBook();
    at(0.9);
    EXPECT_EQ(batches(), 2);
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("fcbus.png"), nullptr);
    for (int keyCode : {kRight, kRight, kRight, kRight, kRight, kRight, kLeft, kRight}) {
        key(keyCode);
        frames(1);
    }
    expectPage(6, 0);
    EXPECT_EQ(batches(), 3);
    EXPECT_NE(engine::SpriteFrameCache::shared().spriteFrameByName("fcbus.png"), nullptr);
    // Leaving the book drops the second atlas's frames as well.
    key(kBack);
    runFor(0.4);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName("fcbus.png"), nullptr);
}

TEST_F(FlashCardTest, LeftAndRightWaitForTheFirstPage) {
    openBook();
    for (double t : {0.0, 0.3, 0.65}) {
        at(t);
        key(kRight);
        key(kRight);
        key(kLeft);
    }
    EXPECT_EQ(playCount("fcBtnMusic.mp3"), 0);
    EXPECT_EQ(book()->getPageIndex(), 0);
    at(0.7 + 6 * kStep + kFrame);
    expectPage(0, 0);
    EXPECT_EQ(playCount("pubbicycle.mp3"), 1);
    // From then on they work at once, touch block or not.
    EXPECT_FALSE(book()->isTouchReady());
    key(kRight);
    expectPage(1, 0);
    EXPECT_EQ(playCount("fcBtnMusic.mp3"), 1);
    runFor(1);
    expectPage(1, 0);
}

TEST_F(FlashCardTest, OnlyTheLatestPageEndsTheTouchBlock) {
    openBookReady();
    key(kRight);  // page 1, a sentence page: 2 s
    runFor(1.5);
    key(kRight);               // page 2, a word page: 1 s from now
    runFor(0.5 + 2 * kFrame);  // the sentence page's block would have ended here
    EXPECT_FALSE(book()->isTouchReady());
    tap(kNext);
    expectPage(2, 0);
    runFor(0.5 - 2 * kFrame);
    EXPECT_FALSE(book()->isTouchReady());
    runFor(2 * kFrame);
    EXPECT_TRUE(book()->isTouchReady());
    tap(kNext);
    expectPage(3, 0);
}

// A touch that ends on the top card after beginning off it.
struct StrayCase {
    const char* name;
    engine::Vec2 earlierTap;  // a tap before it (on the card or not)
    engine::Vec2 from;
};

TEST_F(FlashCardTest, OnlyATouchThatBeganOnTheCardIsASwipe) {
    const StrayCase cases[] = {
        {"after a tap on the card far right", engine::Vec2(800, 465), engine::Vec2(950, 400)},
        {"with no touch on the card before", engine::Vec2(950, 300), engine::Vec2(30, 400)},
    };
    for (const StrayCase& c : cases) {
        SCOPED_TRACE(c.name);
        openBookReady();
        key(kRight);
        key(kRight);
        waitReady();
        tap(c.earlierTap);
        waitReady();
        engine::SoundLog::clear();
        swipe(c.from, engine::Vec2(500, 400));
        // A tap on the card: the page stays and speaks again.
        expectPage(2, 0);
        EXPECT_EQ(playCount("fcChangeCardMusic.mp3"), 0);
        EXPECT_EQ(playCount("pubmotorcycle.mp3"), 1);
    }
}

TEST_F(FlashCardTest, RapidInputNeverShowsTwoPagesOrLosesTheButtons) {
    openBook();
    engine::Random::seed(12);
    const engine::Vec2 spots[] = {kPrevious, kNext, kLanguage, kCard, engine::Vec2(950, 300)};
    for (int i = 0; i < 600; ++i) {
        const std::uint32_t r = engine::Random::next();
        switch (r % 4) {
            case 0:
                key(r / 4 % 2 ? kLeft : kRight);
                break;
            case 1:
                tap(spots[r / 4 % 5]);
                break;
            case 2: {
                const float dx = (r / 4 % 2 ? 1.0f : -1.0f) * static_cast<float>(50 + r / 8 % 200);
                swipe(kCard, kCard + engine::Vec2(dx, 0));
                break;
            }
            default:
                break;
        }
        frames(static_cast<int>(r / 1024 % 20));
        if (engine::Clock::now() < t0 + 0.7 + 7 * kStep) continue;
        const int page = book()->getPageIndex();
        ASSERT_NO_FATAL_FAILURE(expectPage(page, book()->getLanguage())) << "step " << i;
        ASSERT_NE(child(Layer::kTagLanguageButton), nullptr) << "step " << i;
    }
}

TEST_F(FlashCardTest, OtherKeysDoNothingAndBackLeavesCleanly) {
    openBookReady();
    key(kRight);
    engine::SoundLog::clear();
    for (int code : {int(kEnter), int(kUp), int(kDown), int(kMenu), 7, 8, 16})
        EXPECT_TRUE(key(code)) << code;
    frames(1);
    EXPECT_TRUE(engine::SoundLog::entries().empty());
    expectPage(1, 0);

    engine::TouchDispatcher& touches = *engine::Director::shared().getTouchDispatcher();
    Layer* layer = book();
    EXPECT_TRUE(touches.hasDelegate(layer));
    key(kBack);
    // The book's click, then the way back with its own sound.
    const std::vector<engine::SoundLog::Entry> played = engine::SoundLog::entries();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0].file, "fcBtnMusic.mp3");
    EXPECT_EQ(played[1].file, "basebackaudio.mp3");
    runFor(0.4);
    EXPECT_EQ(runningName(), "UnitMenuScene");
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(engine::Ref::liveCountOf("VehicleFlashCardLayer"), 0);
    // Every effect of the book was unloaded once; the button sound was never loaded.
    for (const Page& p : kPages) {
        EXPECT_EQ(engine::SoundLog::count("unloadEffect", p.soundE), 1) << p.soundE;
        EXPECT_EQ(engine::SoundLog::count("unloadEffect", p.soundC), 1) << p.soundC;
    }
    for (const char* file : {"fcCardFlyMusic.mp3", "fcECbtnMusic.mp3", "fcChangeCardMusic.mp3"})
        EXPECT_EQ(engine::SoundLog::count("unloadEffect", file), 1) << file;
    EXPECT_EQ(engine::SoundLog::count("unloadEffect", "fcBtnMusic.mp3"), 0);
    EXPECT_EQ(engine::SoundLog::count("preloadEffect", "fcBtnMusic.mp3"), 0);
    // The new menu's page view starts before the book's ends.
    const std::vector<Report> sent = reports();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(
        (std::vector<Report>(sent.end() - 3, sent.end())),
        (std::vector<Report>{
            {"VehicleFlashCardLayer", 1}, {"ZBMainMenuScene", 1}, {"VehicleFlashCardLayer", 2}}));
    EXPECT_FALSE(touches.hasDelegate(layer));
    for (const char* frame : {"cardbg.png", "englishBtn.png", "fcmousehome1.png"})
        EXPECT_EQ(engine::SpriteFrameCache::shared().spriteFrameByName(frame), nullptr) << frame;
}

// A copy of the asset pack (links to its files) whose page file is replaced.
class FlashCardPageFileTest : public FlashCardTest {
  protected:
    // Makes the copy with `pages` as "VechiceFlashCard.plist" (raw bytes when `raw` is set,
    // none when both are empty), then runs the book's scene directly.
    void openWith(const engine::PlistValue& pages, const std::string& raw = "") {
        const std::string dir = packCopyWithout("flashcard-pack", {"VechiceFlashCard.plist"});
        const std::string file = dir + "/VechiceFlashCard.plist";
        if (!raw.empty()) {
            ASSERT_TRUE(engine::Plist::writeFileAtomically(raw, file));
        } else if (!pages.isNull()) {
            ASSERT_TRUE(engine::Plist::writeXmlFile(pages, file));
        }
        pack = dir;
        launch();
        engine::Log::clear();
        VehicleFlashCardScene* scene = VehicleFlashCardScene::create();
        ASSERT_NE(scene, nullptr);
        t0 = engine::Clock::now();
        engine::Director::shared().runWithScene(scene);
        frames(1);
        ASSERT_NE(book(), nullptr);
    }
    static engine::PlistValue realPages() {
        return engine::Plist::readFile(assetPack() + "/VechiceFlashCard.plist");
    }
    // The real pages cut to the first `count`.
    static engine::PlistValue firstPages(int count) {
        engine::PlistValue info = engine::PlistValue::array();
        const engine::PlistValue all = realPages();
        for (int p = 0; p < count; ++p) info.push(all["info"][p]);
        engine::PlistValue file = engine::PlistValue::dict();
        file.set("info", info);
        return file;
    }
};

// A page file the book cannot use: the deck still flies in, no page shows, keys do nothing.
struct UnusableCase {
    const char* name;
    std::string raw;  // "" with no plist: the file is missing
    bool plist;       // write an "info" that is not an array
};

TEST_F(FlashCardPageFileTest, AnUnusablePageFileLeavesAnEmptyBook) {
    const UnusableCase cases[] = {
        {"missing", "", false},
        {"malformed", "<?xml version=\"1.0\"?><plist><dict><key>info</key><array>", false},
        {"info not an array", "", true},
    };
    for (const UnusableCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlistValue pages;
        if (c.plist) {
            pages = engine::PlistValue::dict();
            pages.set("info", engine::PlistValue::string("twelve"));
        }
        openWith(pages, c.raw);
        runFor(2);
        EXPECT_EQ(engine::Log::count("VechiceFlashCard.plist"), 1);
        EXPECT_NE(child(Layer::kTagTopCard), nullptr);
        EXPECT_EQ(book()->pageCount(), 0);
        EXPECT_TRUE(pageNodes().empty());
        EXPECT_EQ(child(Layer::kTagPreviousButton), nullptr);
        EXPECT_EQ(child(Layer::kTagNextButton), nullptr);
        key(kRight);
        key(kLeft);
        tap(kCard);
        EXPECT_EQ(book()->getPageIndex(), 0);
        EXPECT_EQ(playCount("fcBtnMusic.mp3"), 0);
        resetLaunchForTests();
        engine::AutoreleasePool::shared().drain();
    }
}

TEST_F(FlashCardPageFileTest, AShortPageFileTurnsOverThePagesItHas) {
    openWith(firstPages(7));
    EXPECT_EQ(engine::Log::count("VechiceFlashCard.plist: 7 pages of 12"), 1);
    at(1);
    for (int page = 1; page < 7; ++page) key(kRight);
    expectPage(6, 0);
    key(kRight);
    expectPage(6, 0);
    waitReady();
    swipe(engine::Vec2(600, 465), engine::Vec2(450, 465));
    expectPage(6, 0);
    EXPECT_EQ(playCount("fcChangeCardMusic.mp3"), 0);
    EXPECT_EQ(engine::Log::count("VechiceFlashCard.plist"), 1);
}

TEST_F(FlashCardPageFileTest, APageWithoutAKeyIsLoggedOnceAndStillTurns) {
    engine::PlistValue file = firstPages(12);
    engine::PlistValue info = file["info"];
    engine::PlistValue page0 = info[0];
    page0.erase("wordE");
    engine::PlistValue fixed = engine::PlistValue::array();
    fixed.push(page0);
    for (int p = 1; p < 12; ++p) fixed.push(info[p]);
    file.set("info", fixed);
    openWith(file);
    EXPECT_EQ(engine::Log::count("VechiceFlashCard.plist: page 0 lacks wordE"), 1);
    EXPECT_EQ(engine::Log::count("VechiceFlashCard.plist"), 1);
    at(1);
    // The text is an empty sprite; the picture, the sound and the buttons are there.
    EXPECT_EQ(shownFrame(child(Layer::kTagFirstText)), "");
    EXPECT_EQ(shownFrame(child(Layer::kTagFirstPicture)), "fcbicycle.png");
    EXPECT_EQ(playCount("pubbicycle.mp3"), 1);
    key(kRight);
    expectPage(1, 0);
    key(kLeft);
    EXPECT_EQ(book()->getPageIndex(), 0);
    EXPECT_EQ(engine::Log::count("VechiceFlashCard.plist"), 1);
}

}  // namespace
}  // namespace game_test
