#pragma once
// A seeded monkey that plays the whole app through the host's boundary (EngineHost and the
// native entries), as a careless child and a careless host would: random touches (several
// fingers, moves off the screen), remote keys (the D-pad, Enter, Back, Menu and codes the app
// does not know), pause and resume, the drawing context lost and made again, the host's
// callbacks in random order, frame steps of 0, 1/60 and several seconds.
//
// Its host behaves as hosts may: it answers the launch video with nativeCallback (now and then
// after an early nativeChangeScene or nativeSetTouch, now and then twice), starts the video
// story itself by calling nativeChangeScene unasked on the menu and in activities, and answers
// each story video its own way: the scene change and nativeSetTouch in either order, the scene
// change twice, the scene change alone, nativeSetTouch alone, late, or never. It makes nothing
// of the app itself.
//
// It knows no screen: the menu is whatever runs after the launch, Back leads back to it, and from
// it a random walk of the D-pad then Enter tries every entry in time. A story screen on which
// Back asks the host to close the app is the child's way out there: the host decides. Each
// return to the menu checks that the live objects (per class), the cached textures and the
// scene's nodes are back to what they were at the first menu, but for what the story keeps for
// the rest of the process once started (its video manager and the frames of its cloud atlas).
// Randomness comes only from engine::Random, seeded, so a seed replays exactly.
//
// A fault is: a crash or a sanitizer report (the process dies), a hang (one event runs longer
// than the watchdog allows), a log line that marks a fault (faultIn), a host call that is not
// one of the host's methods with its arguments (analytics carry a page or event name and a kind,
// nothing else; a story video is 0 to 19 and the launch's is 20), or a count not back at the
// menu.

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class SoakMonkey {
  public:
    struct Options {
        std::uint64_t seed = 1;
        long events = 10000;
        int drawEvery = 16;    // a software frame is drawn for one step in this many (1: every)
        int backEvery = 1500;  // about how many events pass before the monkey heads back
        // Host methods the host lacks ("playVideo", "closeApp", "sendAnalyticsMeg"; "all": the
        // host classes themselves are missing). Each call to one costs a log line, nothing more.
        std::set<std::string> absentMethods;
        std::string assetDir;
        std::string dataDir;
    };
    struct Result {
        long events = 0;
        long frames = 0;
        double seconds = 0;
        std::set<std::string> screens;    // scene class names reached
        long storyStarts = 0;             // stories the host started itself
        long storyVideos = 0;             // story videos the app asked for
        long unanswered = 0;              // of them, never answered with a scene change
        std::vector<std::string> faults;  // empty when the run passed
        int menuChecks = 0;               // returns to the menu whose counts were compared
        long missingMethodLines = 0;      // log lines telling of a host method not there
        // Textures still cached at the menu beyond the first menu's, by the screen last left.
        std::map<std::string, int> cachedAtMenu;
    };

    explicit SoakMonkey(Options options);
    // Runs the events; the result names every fault found (the run stops at the first).
    Result run();

    // Why a log line marks a fault, or "" when it does not: lines that tell of a file of the
    // pack missing or unreadable, a broken invariant of the engine, or a Ref misused. Lines about
    // the host's own mistakes (unknown key codes, clamped steps, calls before the start) are the
    // monkey's doing and expected.
    static std::string faultIn(const std::string& line);
    // Events run so far by the monkey at work (read by a watchdog on another thread).
    static long progress() { return progress_.load(); }

  private:
    struct Baseline {
        std::map<std::string, int> live;
        std::size_t textures = 0;
        int nodes = 0;
    };

    void launch();
    void oneEvent();
    void step(double seconds);
    void touch();
    void key();
    void hostCallback();
    void hostStartsStory();
    // True while the host shows a story video it will answer (its player takes the input).
    bool videoOnScreen() const;
    // False when the host was told to lack the method.
    bool hostHas(const std::string& method) const;
    void storyVideoAsked(int video);
    void answerHost();
    void goBackToMenu();
    bool atMenu() const;
    Baseline measure();
    void compareWithBaseline();
    int storyKeptFrames();
    void checkLog();
    void checkHostCalls();
    int pick(int n) const;
    void fault(const std::string& what);

    Options options_;
    Result result_;
    // Events the monkey waits before it heads back to the menu while the host plays the story.
    static constexpr long kStoryPatience = 20000;
    // Events after which the host that saw no story video asked for gives the story up.
    static constexpr long kStoryStall = 4000;
    std::string menuName_;
    std::string lastScreen_;
    Baseline baseline_;
    bool haveBaseline_ = false;
    std::set<int> fingers_;
    // How the host answers a story video.
    enum class Answer { Both, Doubled, SceneOnly, TouchOnly, Never, Late };
    // The story video the app asked for and the host has not yet answered, and how it will.
    std::optional<int> pendingVideo_;
    Answer answer_ = Answer::Both;
    bool launching_ = false;
    std::optional<int> launchVideo_;
    // The host plays the story: it started it or took a story video since the menu was last on.
    bool inStory_ = false;
    long storyActivityAt_ = 0;  // the event of the host's last start, request or answer
    int storyKeptFrames_ = -1;
    bool askedToClose_ = false;
    long videoAnswerAt_ = 0;
    std::size_t hostCallsSeen_ = 0;
    long stepCount_ = 0;
    long sinceMenu_ = 0;
    static std::atomic<long> progress_;
};
