/*
 * Runs a paged card book from a plist. init loads sounds, atlases and page entries, then starts
 * cardFly, whose timed steps end in showWordCard. From then on a turn by swipe, button or key goes
 * through jumpPerPage or jumpNxtPage, which remove the old sprites, move pageIndex by one and call
 * showWordCard again. pageIndex and language select the entry's text frame, the sound and the node
 * tags, so sprites must be removed before pageIndex changes. playsound clears touchReady and a
 * delayed canTouch sets it again, which is what holds touch ends back while a page speaks.
 */
#include "flashcard/VehicleFlashCardLayer.h"

#include "Umeng/sendUmengMsg.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/assets/Plist.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "shell/PersonalApi.h"

namespace {

const char* const kPageFile = "VechiceFlashCard.plist";
const char* const kFlySound = "fcCardFlyMusic.mp3";
const char* const kLanguageSound = "fcECbtnMusic.mp3";
const char* const kTurnSound = "fcChangeCardMusic.mp3";
const char* const kButtonSound = "fcBtnMusic.mp3";

// Each page's sound, English then Chinese.
const char* const kPageSounds[VehicleFlashCardLayer::kPageCount][2] = {
    {"pubbicycle.mp3", "bicycleC.mp3"},
    {"pubmouseigohome.mp3", "mouseigohomeC.mp3"},
    {"pubmotorcycle.mp3", "motorcycleC.mp3"},
    {"pubdogigohome.mp3", "dogigohomeC.mp3"},
    {"pubcar.mp3", "carC.mp3"},
    {"pubcatigohome.mp3", "catigohomeC.mp3"},
    {"pubbus.mp3", "busC.mp3"},
    {"publionigohome.mp3", "lionigohomeC.mp3"},
    {"pubplane.mp3", "planeC.mp3"},
    {"pubcrocigohome.mp3", "crocigohomeC.mp3"},
    {"pubtrain.mp3", "trainC.mp3"},
    {"pubelephantigohome.mp3", "elephantigohomeC.mp3"},
};

// The keys every word page and every sentence page needs.
const char* const kWordKeys[] = {"wordImg", "img_x", "img_y", "wordE", "wordC", "word_x", "word_y"};
const char* const kSentenceKeys[] = {"sentenceImg", "img_x",  "img_y", "sentenceE",
                                     "sentenceC",   "word_x", "word_y"};

// The action that ends the touch block; only the latest one may run.
constexpr int kTouchBlockAction = 1;

// A swipe must travel more than this many points in x.
constexpr float kSwipeDistance = 100;

}  // namespace

bool VehicleFlashCardLayer::init() {
    if (!GameBaseLayer::init()) return false;
    engine::log("VehicleFlashCardLayer::init");
    sendUmengMsg("VehicleFlashCardLayer", UMengEventTypeBeginPage);

    flyCount = 1;
    languageButtonReady = true;
    pageIndex = 0;
    secondAtlasLoaded = false;
    // Stays false through the whole fly-in: the first playsound call comes from showWordCard, and
    // only its delayed canTouch opens touch ends.
    touchReady = false;

    preloadAudioV();
    // Atlases come before cardFly, setAllBtn and the language button, since those create sprites
    // by frame name.
    PersonalApi::addBatchNode("flashcardToolImg", this);
    PersonalApi::addBatchNode("vflashcardImgOne", this);

    // Must run before setAllBtn below, which asks pageCount() whether page 0 has a next page.
    loadPages();

    const engine::Size win = engine::Director::shared().getWinSize();
    engine::Sprite* background = engine::Sprite::create("flashcardbg.jpg");
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -1, kTagBackground);

    cardFly();
    setAllBtn(true);

    language = 0;
    engine::Sprite* languageButton = engine::Sprite::createWithSpriteFrameName("englishBtn.png");
    languageButton->setPosition(93, 76);
    // Hidden until its first tap, which its area still answers.
    languageButton->setVisible(false);
    addChild(languageButton, 1, kTagLanguageButton);

    setTouchEnabled(true);
    return true;
}

// Reads the page list and reports its gaps without dropping anything: an entry that lacks keys
// stays in the list, so page numbers and their even or odd role do not shift.
void VehicleFlashCardLayer::loadPages() {
    const engine::PlistValue file = engine::Plist::readAsset(kPageFile);
    pageList = file["info"];
    if (!file.isNull() && !pageList.isArray()) {
        engine::log("%s: no \"info\" array of pages", kPageFile);
    }
    if (!pageList.isArray()) {
        // An empty array keeps pageCount() at 0, so no turn is possible and pageEntry returns its
        // null value.
        pageList = engine::PlistValue::array();
        return;
    }
    const int count = static_cast<int>(pageList.size());
    if (count < kPageCount) {
        engine::log("%s: %d pages of %d; the book has only those", kPageFile, count, kPageCount);
    }
    // pageCount() caps the loop at twelve, so extra entries are neither checked nor reachable.
    for (int page = 0; page < pageCount(); ++page) {
        const engine::PlistValue& entry = pageList[page];
        std::string missing;
        auto check = [&](const char* key) {
            if (entry.has(key)) return;
            if (!missing.empty()) missing += ", ";
            missing += key;
        };
        // Even pages are word pages and odd ones sentence pages; showWordCard, textKey and
        // playsound rely on the same parity.
        if (page % 2 == 0) {
            for (const char* key : kWordKeys) check(key);
        } else {
            for (const char* key : kSentenceKeys) check(key);
        }
        if (!missing.empty()) {
            engine::log("%s: page %d lacks %s", kPageFile, page, missing.c_str());
        }
    }
}

// The upper bound for every turn. With 8 entries the last page is 7, and setAllBtn adds no next
// button there; entries past twelve would have no row in kPageSounds.
int VehicleFlashCardLayer::pageCount() const {
    const int count = static_cast<int>(pageList.size());
    return count < kPageCount ? count : kPageCount;
}

const engine::PlistValue& VehicleFlashCardLayer::pageEntry(int page) const {
    // Static, so that the reference returned for a page out of range stays valid after the call.
    static const engine::PlistValue none;
    if (page < 0 || page >= pageCount()) return none;
    return pageList[page];
}

// Each call launches one card and schedules the next call, so the calls come at about 0, 0.1, 0.2,
// 0.3 and 0.4 s. The sixth, at about 0.5 s, only schedules the first page for 0.7 s, after card 5
// has finished its 0.2 s move at about 0.6 s.
void VehicleFlashCardLayer::cardFly() {
    if (flyCount <= 5) {
        const int n = flyCount;
        engine::Sprite* card = engine::Sprite::createWithSpriteFrameName("cardbg.png");
        // Later cards are larger and lie further left and higher: card 1 has scale 0.85 and ends
        // at (569, 381), card 5 has scale 1.05 and ends at (485, 465).
        card->setScale(0.8f + 0.05f * static_cast<float>(n));
        card->setPosition(-300, 466);
        // z order and tag are the same number, 31 to 35, so card 5 covers the others and is the
        // one found as kTagTopCard.
        addChild(card, kTagFirstCard - 1 + n, kTagFirstCard - 1 + n);
        engine::SoundEngine::shared().playEffect(kFlySound);
        card->runAction(
            engine::MoveTo::create(0.2f, engine::Vec2(590.0f - 21.0f * static_cast<float>(n),
                                                      360.0f + 21.0f * static_cast<float>(n))));
        ++flyCount;
        runAction(engine::Sequence::create({
            engine::DelayTime::create(0.1f),
            engine::CallFunc::create([this] { cardFly(); }),
        }));
        return;
    }
    flyCount = 1;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([this] { showWordCard(); }),
    }));
}

engine::Node* VehicleFlashCardLayer::addPageSprite(const std::string& frame, const char* xKey,
                                                   const char* yKey, int tag) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(pageDic[xKey].asFloat(), pageDic[yKey].asFloat());
    // z 100 puts pictures and texts above the deck, whose cards use 31 to 35.
    addChild(sprite, 100, tag);
    return sprite;
}

// Page parity picks the word or sentence pair, and language picks within it: page 3 with language
// 1 gives "sentenceC". The value under that key is a sprite frame name, so the text is drawn as an
// image.
const char* VehicleFlashCardLayer::textKey() const {
    if (pageIndex % 2 == 0) return language == 0 ? "wordE" : "wordC";
    return language == 0 ? "sentenceE" : "sentenceC";
}

// Builds the page for the current pageIndex and does not remove the sprites of another page;
// callers that turn pages run removePage first.
void VehicleFlashCardLayer::showWordCard() {
    firstPageShown_ = true;
    // Remove, then add: the buttons of the former page, or those init added, would otherwise stay
    // beside new ones with the same tags.
    setAllBtn(false);
    setAllBtn(true);
    pageDic = pageEntry(pageIndex);
    if (pageDic.isNull()) {
        // A page the file lacks (logged when it was read): only its buttons.
        languageButtonReady = true;
        return;
    }
    if (pageIndex % 2 == 0) {
        addPageSprite(pageDic["wordImg"].asString(), "img_x", "img_y",
                      kTagFirstPicture + pageIndex);
    } else {
        // The entry holds only a prefix. Frame 1 makes the sprite, and the endless action then
        // alternates frames 1 and 2, 0.2 s each.
        const std::string prefix = pageDic["sentenceImg"].asString();
        engine::Node* picture =
            addPageSprite(prefix + "1.png", "img_x", "img_y", kTagFirstPicture + pageIndex);
        init_Action_Rest(prefix, 2, picture, true, 0.2f);
    }
    const std::string text = pageDic[textKey()].asString();
    playsound(pageIndex, language);
    addPageSprite(text, "word_x", "word_y", kTagFirstText + pageIndex);
    languageButtonReady = true;
}

void VehicleFlashCardLayer::playsound(int page, int language) {
    // Guards the table lookup only. The touch block below starts even when no sound is played.
    if (page >= 0 && page < kPageCount && (language == 0 || language == 1)) {
        engine::SoundEngine::shared().playEffect(kPageSounds[page][language]);
    }
    touchReady = false;
    // A block still pending from an earlier page must not end this one early.
    stopActionByTag(kTouchBlockAction);
    // The length follows pageIndex, not the page argument: 1 s for a word page, 2 s for a sentence
    // page. It is a fixed time, not tied to the end of the effect.
    engine::Action* unblock = engine::Sequence::create({
        engine::DelayTime::create(pageIndex % 2 == 0 ? 1.0f : 2.0f),
        engine::CallFunc::create([this] { canTouch(); }),
    });
    if (!unblock) return;
    // The tag must be set for the stopActionByTag call above to find this action when the next
    // sound starts.
    unblock->setTag(kTouchBlockAction);
    runAction(unblock);
}

void VehicleFlashCardLayer::canTouch() {
    touchReady = true;
}

// Adding does not look for buttons already present, so a refresh calls this with false first. Page
// 0 gets no previous button and the last page no next button; a book of one page or none gets
// neither.
void VehicleFlashCardLayer::setAllBtn(bool show) {
    if (!show) {
        if (getChildByTag(kTagPreviousButton)) removeChildByTag(kTagPreviousButton);
        if (getChildByTag(kTagNextButton)) removeChildByTag(kTagNextButton);
        return;
    }
    engine::log("VehicleFlashCardLayer::setAllBtn page %d", pageIndex);
    if (pageIndex != 0) {
        engine::Sprite* previous = engine::Sprite::createWithSpriteFrameName("flashPreBtn.png");
        previous->setPosition(60, 713);
        addChild(previous, 100, kTagPreviousButton);
    }
    if (pageIndex < pageCount() - 1) {
        engine::Sprite* next = engine::Sprite::createWithSpriteFrameName("flashNexBtn.png");
        next->setPosition(961, 713);
        addChild(next, 100, kTagNextButton);
    }
}

void VehicleFlashCardLayer::init_Action_Rest(const std::string& prefix, int count,
                                             engine::Node* node, bool forever, float delay) {
    GameBaseLayer::init_Action_Rest(prefix, count, node, forever, 0, delay);
}

// Finds the sprites by tags derived from pageIndex, for page 3 the picture 204 and the text 104,
// so it has to run before pageIndex moves. A page without sprites is passed over.
void VehicleFlashCardLayer::removePage() {
    if (engine::Node* picture = getChildByTag(kTagFirstPicture + pageIndex)) removeChild(picture);
    if (engine::Node* text = getChildByTag(kTagFirstText + pageIndex)) removeChild(text);
}

// Does not check the lower bound itself: each caller tests that pageIndex is above 0 first.
void VehicleFlashCardLayer::jumpPerPage() {
    removePage();
    --pageIndex;
    showWordCard();
}

// Callers check that a next page exists. Turns move one page at a time from page 0, so page 6 can
// only be reached first through this step from page 5.
void VehicleFlashCardLayer::jumpNxtPage() {
    if (pageIndex == 5 && !secondAtlasLoaded) {
        // Loaded before showWordCard creates the sprites of page 6. The flag keeps a second pass
        // from page 5 to 6 from adding the atlas again.
        PersonalApi::addBatchNode("vflashcardImgTwo", this);
        secondAtlasLoaded = true;
    }
    removePage();
    ++pageIndex;
    showWordCard();
}

// Flips language before the text and sound are renewed, because textKey and playsound read the new
// value. The button shows the language now in use, and the replacement sprite is visible even
// though the one from init was hidden.
void VehicleFlashCardLayer::changeECcard(int value) {
    (void)value;
    engine::SoundEngine::shared().playEffect(kLanguageSound);
    const char* frame = nullptr;
    if (language == 0) {
        language = 1;
        frame = "chineseBtn.png";
    } else {
        language = 0;
        frame = "englishBtn.png";
    }
    // onTouchEnded has already removed the button on its path; this covers a call made while it is
    // still there.
    if (getChildByTag(kTagLanguageButton)) removeChildByTag(kTagLanguageButton);
    engine::Sprite* button = engine::Sprite::createWithSpriteFrameName(frame);
    button->setPosition(93, 76);
    addChild(button, 1, kTagLanguageButton);
    changeEnglishAndChinese();
}

void VehicleFlashCardLayer::changeEnglishAndChinese() {
    pageDic = pageEntry(pageIndex);
    if (!pageDic.isNull()) {
        playsound(pageIndex, language);
        // The text is replaced only if one is on show, so a call before the first page appears
        // adds no sprite.
        if (engine::Node* text = getChildByTag(kTagFirstText + pageIndex)) {
            removeChild(text);
            addPageSprite(pageDic[textKey()].asString(), "word_x", "word_y",
                          kTagFirstText + pageIndex);
        }
    }
    // Ends the lock that onTouchEnded set before the toggle, also when the page has no entry.
    languageButtonReady = true;
}

bool VehicleFlashCardLayer::hits(engine::Node* node, const engine::Vec2& point) {
    // The null test matters on the first and last pages, where one of the turn buttons is absent
    // and its lookup gives null.
    return node && node->boundingBox().containsPoint(point);
}

// Tracks one swipe at a time: a second finger that lands on the card takes over both the start
// point and the id, and the first finger then ends as a tap.
bool VehicleFlashCardLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    if (hits(getChildByTag(kTagTopCard), point)) {
        swipeStartX = point.x;
        swipeTouchId_ = touch->getId();
    } else if (swipeTouchId_ == touch->getId()) {
        // A touch that starts off the card drops any start still kept under its own id, so it
        // cannot be judged against an old swipeStartX.
        swipeTouchId_ = -1;
    }
    return true;
}

void VehicleFlashCardLayer::onTouchMoved(engine::Touch* touch) {
    (void)touch;
}

// The first area hit takes the touch and the rest are not tried. A swipe has to end on the top
// card as well as begin there.
void VehicleFlashCardLayer::onTouchEnded(engine::Touch* touch) {
    const bool swipe = swipeTouchId_ == touch->getId();
    // Cleared before the touchReady test, so a swipe that ends during the block is forgotten and
    // not kept for later.
    if (swipe) swipeTouchId_ = -1;
    if (!touchReady) return;
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    const int last = pageCount() - 1;

    // From x 400, an end at 520 turns back, one at 280 turns forward, and one at exactly 500 or
    // 300 is too short. Short moves, and swipes beyond the first or last page, repeat the page's
    // sound and restart the block.
    if (hits(getChildByTag(kTagTopCard), point)) {
        // Only a touch that began on the card is a swipe; any other ends as a tap on it.
        if (swipe && swipeStartX + kSwipeDistance < point.x && pageIndex > 0) {
            sound.playEffect(kTurnSound);
            jumpPerPage();
        } else if (swipe && swipeStartX > point.x + kSwipeDistance && pageIndex < last) {
            sound.playEffect(kTurnSound);
            jumpNxtPage();
        } else {
            playsound(pageIndex, language);
        }
        return;
    }
    if (hits(getChildByTag(kTagPreviousButton), point)) {
        if (pageIndex > 0) {
            sound.playEffect(kButtonSound);
            jumpPerPage();
        }
        return;
    }
    if (hits(getChildByTag(kTagNextButton), point)) {
        if (pageIndex < last) {
            sound.playEffect(kButtonSound);
            jumpNxtPage();
        }
        return;
    }
    engine::Node* languageButton = getChildByTag(kTagLanguageButton);
    if (hits(languageButton, point) && languageButtonReady) {
        // Set before the toggle and released at the end of changeEnglishAndChinese, so no second
        // toggle can start inside the first.
        languageButtonReady = false;
        removeChild(languageButton);
        changeECcard(language);
    }
}

void VehicleFlashCardLayer::onTouchCancelled(engine::Touch* touch) {
    if (swipeTouchId_ == touch->getId()) swipeTouchId_ = -1;
}

void VehicleFlashCardLayer::registerWithTouchDispatcher() {
    engine::Director::shared().getTouchDispatcher()->addTargetedDelegate(this, -2147483647, false);
}

// Keys do not consult touchReady, so a page can be turned while it is still being spoken; the new
// page's playsound then replaces the pending block.
void VehicleFlashCardLayer::keyLeftClicked() {
    engine::log("VehicleFlashCardLayer::keyLeftClicked");
    if (!firstPageShown_) return;
    if (pageIndex >= 1) {
        engine::SoundEngine::shared().playEffect(kButtonSound);
        jumpPerPage();
    }
}

void VehicleFlashCardLayer::keyRightClicked() {
    engine::log("VehicleFlashCardLayer::keyRightClicked");
    if (!firstPageShown_) return;
    if (pageIndex < pageCount() - 1) {
        engine::SoundEngine::shared().playEffect(kButtonSound);
        jumpNxtPage();
    }
}

void VehicleFlashCardLayer::keyBackClicked() {
    engine::log("VehicleFlashCardLayer::keyBackClicked");
    engine::SoundEngine::shared().playEffect(kButtonSound);
    buttonClicked();
}

void VehicleFlashCardLayer::keyEnterClicked() {}

void VehicleFlashCardLayer::preloadAudioV() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    for (const char* file : {kFlySound, kLanguageSound, kTurnSound}) sound.preloadEffect(file);
    for (const auto& page : kPageSounds) {
        for (const char* file : page) sound.preloadEffect(file);
    }
}

// Its file lists must match preloadAudioV, so that each effect loaded there is released here.
void VehicleFlashCardLayer::unloadAudioV() {
    engine::SoundEngine& sound = engine::SoundEngine::shared();
    for (const char* file : {kFlySound, kLanguageSound, kTurnSound}) sound.unloadEffect(file);
    for (const auto& page : kPageSounds) {
        for (const char* file : page) sound.unloadEffect(file);
    }
}

void VehicleFlashCardLayer::onEnter() {
    setKeypadEnabled(true);
    GameBaseLayer::onEnter();
}

void VehicleFlashCardLayer::onExit() {
    // Undoes registerWithTouchDispatcher, so the dispatcher does not keep this layer as a delegate
    // once it has left the stage.
    engine::Director::shared().getTouchDispatcher()->removeDelegate(this);
    unloadAudioV();
    GameBaseLayer::onExit();
}

VehicleFlashCardLayer::~VehicleFlashCardLayer() {
    sendUmengMsg("VehicleFlashCardLayer", UMengEventTypeEndPage);
    pageList = engine::PlistValue();
    pageDic = engine::PlistValue();
    PersonalApi::removePlist("flashcardToolImg", this);
    PersonalApi::removePlist("vflashcardImgOne", this);
    PersonalApi::removePlist("vflashcardImgTwo", this);
    // Children are removed before the texture cleanup is requested, so the page sprites are gone
    // from the layer by then.
    removeAllChildrenWithCleanup(true);
    PersonalApi::removeUnusedTexturesSoon();
}
