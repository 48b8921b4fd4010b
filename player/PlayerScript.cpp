/*
 * Turns script text into a list of checked steps and plays them on a host. parse does all the
 * checking of words, numbers and names, so a bad line is reported before a single frame runs, and
 * run can use the fields of a step as they are. run drives time itself: steps that send input tick
 * the host afterwards, while snapshot and describe look at the state that the previous step left.
 */
#include "PlayerScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "PlayerHost.h"
#include "PlayerScreens.h"

namespace {

bool isKeyName(const std::string& k) {
    static const char* names[] = {"enter", "back", "menu", "up", "down", "left", "right"};
    for (const char* n : names)
        if (k == n) return true;
    // A digit key is exactly one character, so "7" passes and "10" does not.
    return k.size() == 1 && k[0] >= '0' && k[0] <= '9';
}

// The name becomes part of a file path in run, so slashes, dots and spaces are refused. The cast
// is needed because isalnum is undefined for negative char values.
bool isSafeName(const std::string& n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// Reads n finite numbers from the stream; false when there are fewer or one is not a number.
bool readNumbers(std::istringstream& in, int n, double* out) {
    for (int i = 0; i < n; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
    return true;
}

}  // namespace

std::optional<PlayerScript> PlayerScript::parse(const std::string& text, std::string* error) {
    PlayerScript script;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    // lineNo is captured by reference, so the message carries the line being parsed at the time of
    // the call.
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, raw)) {
        ++lineNo;
        // Without a '#', find returns npos and substr keeps the whole line; "tap 5 6 # go" becomes
        // "tap 5 6 ".
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream in(line);
        std::string word;
        // Blank and comment lines were already counted above, which keeps reported numbers equal
        // to those of the file.
        if (!(in >> word)) continue;
        PlayerScriptStep step;
        step.line = lineNo;
        double v[5] = {0, 0, 0, 0, 0};
        if (word == "wait") {
            if (!readNumbers(in, 1, v) || v[0] < 0) return fail("wait takes seconds (>= 0)");
            step.kind = PlayerScriptStep::Kind::Wait;
            step.seconds = v[0];
        } else if (word == "tap" || word == "press" || word == "release") {
            if (!readNumbers(in, 2, v)) return fail(word + " takes x y");
            step.kind = word == "tap"     ? PlayerScriptStep::Kind::Tap
                        : word == "press" ? PlayerScriptStep::Kind::Press
                                          : PlayerScriptStep::Kind::Release;
            step.x = float(v[0]);
            step.y = float(v[1]);
        } else if (word == "drag" || word == "move") {
            // A drag goes from x y to x2 y2; a move takes the held finger to x y.
            const bool drag = word == "drag";
            const std::string usage =
                drag ? "drag takes x y x2 y2 [seconds]" : "move takes x y [seconds]";
            // v[4] is kept for the duration in both forms. A move fills just v[0] and v[1], so its
            // x2 and y2 stay 0 and run does not use them.
            if (!readNumbers(in, drag ? 4 : 2, v)) return fail(usage);
            step.kind = drag ? PlayerScriptStep::Kind::Drag : PlayerScriptStep::Kind::Move;
            step.x = float(v[0]);
            step.y = float(v[1]);
            step.x2 = float(v[2]);
            step.y2 = float(v[3]);
            step.seconds = 0.25;
            // A failed read with the line used up means that no duration was given, so 0.25
            // stands. A failed read with text left over, as in "move 1 2 slow", is a usage error.
            if (in >> v[4]) {
                if (!std::isfinite(v[4]) || v[4] < 0) return fail(word + " seconds must be >= 0");
                step.seconds = v[4];
            } else if (!in.eof()) {
                return fail(usage);
            }
            in.clear();
        } else if (word == "key") {
            step.kind = PlayerScriptStep::Kind::Key;
            if (!(in >> step.key) || !isKeyName(step.key))
                return fail("key takes enter, back, menu, up, down, left, right or a digit");
        } else if (word == "snapshot") {
            step.kind = PlayerScriptStep::Kind::Snapshot;
            if (!(in >> step.name) || !isSafeName(step.name))
                return fail("snapshot takes a name of letters, digits, '-' and '_'");
        } else if (word == "describe") {
            step.kind = PlayerScriptStep::Kind::Describe;
        } else if (word == "open") {
            step.kind = PlayerScriptStep::Kind::Open;
            // Checking the name here makes a script with an unknown screen fail before any of its
            // steps plays.
            if (!(in >> step.name) || !PlayerScreens::isName(step.name))
                return fail("open takes a screen: " + PlayerScreens::nameList());
        } else {
            return fail("unknown step '" + word + "'");
        }
        std::string extra;
        // Catches surplus words for every kind of step, such as the 2 in "wait 1 2".
        if (in >> extra) return fail("unexpected '" + extra + "'");
        script.steps_.push_back(step);
    }
    return script;
}

std::optional<PlayerScript> PlayerScript::load(const std::string& path, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream buf;
    buf << f.rdbuf();
    std::string why;
    std::optional<PlayerScript> s = parse(buf.str(), &why);
    if (!s && error) *error = path + ": " + why;
    return s;
}

std::vector<std::string> PlayerScript::run(PlayerHost& host, const std::string& outDir) const {
    std::vector<std::string> written;
    auto frames = [&](double seconds) {
        // Rounds to the nearest whole frame: 2.5 s is 150 frames, while 0.005 s is 0.3 of a frame
        // and runs none.
        long n = std::lround(seconds / kFrame);
        for (long i = 0; i < n && host.isRunning(); ++i) host.tick(kFrame);
    };
    // Moves the finger from (x, y) to (x2, y2) in frames over seconds (at least one frame).
    auto slide = [&](float x, float y, float x2, float y2, double seconds) {
        // 0.25 s gives 15 moves. The minimum of one frame lets a duration of 0 still take the
        // finger to its target in a single move.
        long n = std::max(1L, std::lround(seconds / kFrame));
        // Counts from 1 because the finger is already at the start point; at i = n, t is 1 and the
        // move reaches the target.
        for (long i = 1; i <= n; ++i) {
            float t = float(i) / float(n);
            host.mouseMove(x + (x2 - x) * t, y + (y2 - y) * t);
            host.tick(kFrame);
        }
    };
    // Press and Move update this position, so a chain of moves continues from where the last one
    // ended. Tap, Drag and Release leave it alone.
    float heldX = 0, heldY = 0;  // where the held finger is
    for (const PlayerScriptStep& s : steps_) {
        if (!host.isRunning()) break;
        switch (s.kind) {
            case PlayerScriptStep::Kind::Wait:
                frames(s.seconds);
                break;
            case PlayerScriptStep::Kind::Tap:
                host.mouseDown(s.x, s.y);
                // A frame between down and up lets the scene run once with the finger down, so the
                // two do not fall into the same frame.
                host.tick(kFrame);
                host.mouseUp(s.x, s.y);
                host.tick(kFrame);
                break;
            case PlayerScriptStep::Kind::Press:
                host.mouseDown(s.x, s.y);
                heldX = s.x;
                heldY = s.y;
                host.tick(kFrame);
                break;
            case PlayerScriptStep::Kind::Move:
                slide(heldX, heldY, s.x, s.y, s.seconds);
                heldX = s.x;
                heldY = s.y;
                break;
            case PlayerScriptStep::Kind::Release:
                // Uses the coordinates of the step itself, not the held position, so a release may
                // land away from the last move.
                host.mouseUp(s.x, s.y);
                host.tick(kFrame);
                break;
            case PlayerScriptStep::Kind::Drag: {
                host.mouseDown(s.x, s.y);
                host.tick(kFrame);
                slide(s.x, s.y, s.x2, s.y2, s.seconds);
                host.mouseUp(s.x2, s.y2);
                host.tick(kFrame);
                break;
            }
            case PlayerScriptStep::Kind::Key:
                host.pressRemoteKey(s.key);
                host.tick(kFrame);
                break;
            case PlayerScriptStep::Kind::Snapshot: {
                char prefix[16];
                // The number comes from the snapshots written so far, not from those tried: the
                // first is "01-", and after a failure the next snapshot takes the same number.
                std::snprintf(prefix, sizeof prefix, "%02zu-", written.size() + 1);
                std::string path = outDir + "/" + prefix + s.name + ".png";
                if (host.screenshot(path))
                    written.push_back(path);
                else
                    std::fprintf(stderr, "script line %d: snapshot %s failed\n", s.line,
                                 path.c_str());
                break;
            }
            case PlayerScriptStep::Kind::Describe:
                std::printf("%s\n", host.describe().c_str());
                // Flushing makes the description appear at once even when standard output is a
                // pipe, and keeps it in step with messages on standard error.
                std::fflush(stdout);
                break;
            case PlayerScriptStep::Kind::Open:
                host.openScreen(s.name);
                // Plays one frame only; a screen that takes longer to arrive needs a wait step
                // before its snapshot.
                host.tick(kFrame);
                break;
        }
    }
    return written;
}
