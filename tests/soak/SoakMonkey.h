#pragma once
// A seeded monkey that plays the whole app through the host's boundary (EngineHost and the
// native entries), as a careless child and a careless host would: random touches (several
// fingers, moves off the screen), remote keys (the D-pad, Enter, Back, Menu and codes the app
// does not know), pause and resume, the drawing context lost and made again, the host's
// callbacks in random order, frame steps of 0, 1/60 and several seconds.
//
// It knows no screen: the menu is whatever runs after the launch, Back leads back to it, and from
// it a random walk of the D-pad then Enter tries every entry in time. Each return to the menu
// checks that the live objects (per class), the cached textures and the scene's nodes are back
// to what they were at the first menu. Randomness comes only from engine::Random, seeded, so a
// seed replays exactly.
//
// A fault is: a crash or a sanitizer report (the process dies), a hang (one event runs longer
// than the watchdog allows), a log line that marks a fault (faultIn), a host call that is not
// one of the host's methods with its arguments (analytics carry a page or event name and a kind,
// nothing else), or a count not back at the menu.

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
    void answerHost();
    void goBackToMenu();
    bool atMenu() const;
    Baseline measure();
    void compareWithBaseline();
    void checkLog();
    void checkHostCalls();
    int pick(int n) const;
    void fault(const std::string& what);

    Options options_;
    Result result_;
    std::string menuName_;
    std::string lastScreen_;
    Baseline baseline_;
    bool haveBaseline_ = false;
    std::set<int> fingers_;
    // The video the app asked for and the host has not yet answered; any number, even a
    // negative one, is a request.
    std::optional<int> pendingVideo_;
    bool askedToClose_ = false;
    long videoAnswerAt_ = 0;
    std::size_t hostCallsSeen_ = 0;
    long stepCount_ = 0;
    long sinceMenu_ = 0;
    static std::atomic<long> progress_;
};
