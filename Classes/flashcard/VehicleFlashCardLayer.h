#pragma once
// The flash-card book: twelve bilingual pages (a word page and a sentence page for each of the
// six vehicles) on a fanned deck of five cards that flies in when the book opens. Pages turn by
// a swipe on the top card, the previous and next buttons, or Left and Right; a button toggles
// English and Chinese. Every page is spoken when it is shown, and touches rest while it speaks.

#include <string>

#include "engine/assets/PlistValue.h"
#include "shell/GameBaseLayer.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

class VehicleFlashCardLayer : public GameBaseLayer {
  public:
    // Node tags of the book.
    enum Tag {
        kTagBackground = 0,
        kTagPreviousButton = 11,
        kTagNextButton = 12,
        kTagLanguageButton = 21,
        kTagFirstCard = 31,  // card n of the deck has tag 30 + n; card 5 is the top card
        kTagTopCard = 35,
        kTagFirstText = 101,     // the text of page p has tag 101 + p
        kTagFirstPicture = 201,  // the picture of page p has tag 201 + p
    };
    // The pages a full page file has.
    static constexpr int kPageCount = 12;

    // Enters the stage: key input on, then the layer's own entering.
    void onEnter() override;
    // Leaves the stage: the touch handler goes, the effects are unloaded, then the base leaves
    // (which removes every child).
    void onExit() override;

    // Remembers where a touch that began on the top card began. Claims every touch.
    bool onTouchBegan(engine::Touch* touch) override;
    // Nothing: swipes are judged where they end.
    void onTouchMoved(engine::Touch* touch) override;
    // Swipe on the top card, previous and next buttons, language button, in that order; only
    // while touchReady is set.
    void onTouchEnded(engine::Touch* touch) override;
    // Forgets the swipe of a cancelled touch.
    void onTouchCancelled(engine::Touch* touch) override;
    // One targeted handler, priority -2147483647, not swallowing.
    void registerWithTouchDispatcher() override;

    // Reports the page view, loads the sounds, atlases and pages, starts the fly-in.
    // False only when the base layer cannot initialise (the pool then frees the layer).
    bool init() override;

    // The previous page, once the first page has been shown.
    void keyLeftClicked() override;
    // The next page, once the first page has been shown.
    void keyRightClicked() override;
    // Back to the main menu, with the book's button sound first.
    void keyBackClicked() override;
    // Nothing.
    void keyEnterClicked() override;

    // One step of the deck's fly-in: card flyCount in, then the next step 0.1 s later; after
    // card 5, the first page 0.2 s later.
    void cardFly();
    // Shows page pageIndex: its buttons, picture, text and sound in the current language.
    // A page the page file lacks shows nothing but its buttons.
    void showWordCard();
    // Plays the page's sound in the language (0 English, 1 Chinese; other pages play nothing),
    // then blocks touch ends for 1 s (even pageIndex) or 2 s (odd). A later call ends the block.
    void playsound(int page, int language);
    // Lets touch ends through again.
    void canTouch();
    // false removes the previous and next buttons; true adds those the page has.
    void setAllBtn(bool show);
    // Runs on node the frames "<prefix><n>.png", n = 1..count, delay seconds each, once or
    // forever.
    void init_Action_Rest(const std::string& prefix, int count, engine::Node* node, bool forever,
                          float delay);
    using GameBaseLayer::init_Action_Rest;
    // Removes the page and shows the one before.
    void jumpPerPage();
    // Removes the page and shows the one after, loading the second atlas on the way to page 6.
    void jumpNxtPage();
    // The language toggle: the button sound, the other language's button, then the page anew.
    // value plays no part.
    void changeECcard(int value);
    // The current page's text and sound again, in the current language; the picture stays.
    void changeEnglishAndChinese();
    // Preloads the book's 27 effects ("fcBtnMusic.mp3" is played unloaded).
    void preloadAudioV();
    // Unloads them.
    void unloadAudioV();

    // The page shown, 0 to 11.
    int getPageIndex() const { return pageIndex; }
    // 0 English, 1 Chinese.
    int getLanguage() const { return language; }
    // True while touch ends are handled.
    bool isTouchReady() const { return touchReady; }
    // The pages the book can turn over: the page file's entries, at most twelve.
    int pageCount() const;

  protected:
    ~VehicleFlashCardLayer() override;

  private:
    // Reads "VechiceFlashCard.plist" into pageList, logging once each fault it finds.
    void loadPages();
    // The page's entry, or a null value past the end of the list.
    const engine::PlistValue& pageEntry(int page) const;
    // Adds a sprite of a cached frame at the entry's (x key, y key), tag, z 100.
    engine::Node* addPageSprite(const std::string& frame, const char* xKey, const char* yKey,
                                int tag);
    // Removes the current page's picture and text, before a turn shows the next.
    void removePage();
    // The text frame key of the page in the current language.
    const char* textKey() const;
    // True when node is present and its bounding box holds the point (layer coordinates).
    static bool hits(engine::Node* node, const engine::Vec2& point);

    int language = 0;
    engine::PlistValue pageList;
    int flyCount = 1;
    bool languageButtonReady = true;
    int pageIndex = 0;
    engine::PlistValue pageDic;
    float swipeStartX = 0;
    bool secondAtlasLoaded = false;
    bool touchReady = false;
    // Left and Right wait for the first page: before it they would change the page that the
    // fly-in is about to show.
    bool firstPageShown_ = false;
    // The touch that began on the top card and may still end as a swipe; -1 when none.
    int swipeTouchId_ = -1;
};
