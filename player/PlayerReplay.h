#pragma once
// Plays a recorded run (run.jsonl, see PlayerRecorder) back on the fixed clock: before each
// frame it hands the host the inputs recorded for that frame, in their order, and compares the
// checks, so a run that no longer goes as recorded (another asset pack, another build) stops at
// the first check that differs instead of playing on wrongly. Screenshots taken in the run are
// taken again, at the same frames, into the replay's output folder.
//
// The whole file is read and checked before anything plays: a missing file, a line cut short or
// not JSON, an unknown op, frames out of order or another version is refused with one message.
// A record without its end line (a run that was killed or crashed) plays up to its last frame.

#include <optional>
#include <string>
#include <vector>

#include "PlayerEvent.h"
#include "PlayerRecorder.h"

class PlayerHost;

class PlayerReplay {
  public:
    enum class State { Playing, Finished, Diverged };

    // Reads and checks a recorded run; empty when it cannot be played (`error` names the file
    // and the problem, with the line).
    static std::optional<PlayerReplay> load(const std::string& path, std::string* error);

    const PlayerRecorder::Header& header() const { return header_; }
    // The frame of the end line.
    long endFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    // False when the record has no end line: the run stopped abruptly.
    bool isComplete() const { return complete_; }

    // Delivers what was recorded for the host's current frame (host.frame()). Finished once the
    // end line is reached; Diverged when a check differs (problem() says at which frame).
    State deliver(PlayerHost& host, const std::string& outDir);
    // Plays the whole run: deliver, then a frame, until finished or diverged.
    State run(PlayerHost& host, const std::string& outDir);
    // What went wrong, for Diverged.
    const std::string& problem() const { return problem_; }
    // The screenshots written so far.
    const std::vector<std::string>& snapshots() const { return snapshots_; }

  private:
    // Compares a check with the running game; false (problem_ set) when it differs.
    bool check(PlayerHost& host, const PlayerEvent& e);

    PlayerRecorder::Header header_;
    std::vector<PlayerEvent> events_;
    std::size_t next_ = 0;
    long lastMatch_ = 0;
    bool complete_ = true;
    std::string problem_;
    std::vector<std::string> snapshots_;
    // The recording's description at the last check, rebuilt from the checks' patches; while
    // `explaining_` a divergence names the first field that differs.
    nlohmann::json recorded_;
    bool explaining_ = true;
    std::size_t soundMark_ = 0;  // SoundLog::recordedCount() at the last check
};
