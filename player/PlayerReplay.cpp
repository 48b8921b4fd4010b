/*
 * Reads a whole record into events_ and then feeds it to a host frame by frame. load leaves an
 * "end" event last in the list, and next_ walks the list once, so an object plays a single time.
 * At each check the digest decides whether the run still matches; the description rebuilt from the
 * patches only serves to name the difference.
 */
#include "PlayerReplay.h"

#include <fstream>
#include <sstream>

#include "PlayerDivergence.h"
#include "PlayerHost.h"

std::optional<PlayerReplay> PlayerReplay::load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<PlayerReplay> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::ifstream f(path, std::ios::binary);
    if (!f) return fail("cannot be read");
    std::stringstream buf;
    buf << f.rdbuf();
    const std::string text = buf.str();
    if (text.empty()) return fail("is empty");

    PlayerReplay replay;
    std::size_t pos = 0;
    int lineNo = 0;
    bool ended = false;
    while (pos < text.size()) {
        ++lineNo;
        std::size_t nl = text.find('\n', pos);
        // The recorder ends each line with a line break, so a last line without one was cut short
        // and is refused, even if its JSON happens to parse.
        if (nl == std::string::npos)
            return fail("truncated: line " + std::to_string(lineNo) + " does not end");
        const std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (ended) return fail(where + "a line after the end of the run");
        nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
        if (value.is_discarded()) return fail(where + "not JSON");
        std::string why;
        if (lineNo == 1) {
            std::optional<PlayerRecorder::Header> h = PlayerRecorder::parseHeader(value, &why);
            if (!h) return fail(why);
            replay.header_ = *h;
            continue;
        }
        std::optional<PlayerEvent> e = PlayerEvent::fromJson(value, &why);
        if (!e) return fail(where + why);
        // Equal frames are allowed and keep their file order: 12, 12, 18 passes, while 18 followed
        // by 12 is refused.
        if (!replay.events_.empty() && e->frame < replay.events_.back().frame)
            return fail(where + "frame " + std::to_string(e->frame) + " after frame " +
                        std::to_string(replay.events_.back().frame));
        // Read before the move below, which may leave e->op empty.
        ended = e->op == "end";
        replay.events_.push_back(std::move(*e));
    }
    if (!ended) {
        // The run was stopped abruptly (killed, crashed): its record holds up to its last whole
        // line, and that is what a tester wants to see again.
        PlayerEvent end;
        // Placed on the last event's frame, so it is delivered right after that event: a record
        // whose last line is at frame 120 ends at 120, and one with only a header ends at 0.
        end.op = "end";
        end.frame = replay.events_.empty() ? 0 : replay.events_.back().frame;
        replay.events_.push_back(end);
        replay.complete_ = false;
    }
    return replay;
}

// The patch is applied even when the digest then matches, because the next patch builds on its
// result. After one that is missing or does not apply, explaining_ stays false for the rest of the
// run.
bool PlayerReplay::check(PlayerHost& host, const PlayerEvent& e) {
    if (!e.explained) {
        explaining_ = false;  // an older record, or a check whose description was not JSON
    } else if (explaining_) {
        try {
            recorded_ = recorded_.patch(e.patch);
        } catch (const nlohmann::json::exception&) {
            explaining_ = false;
        }
    }
    const std::vector<std::string> sounds = PlayerDivergence::soundsSince(soundMark_);
    const std::string description = host.describe();
    std::string what;
    if (PlayerRecorder::digest(description) != e.digest) {
        if (explaining_)
            what = PlayerDivergence::firstDifference(
                nlohmann::json::parse(description, nullptr, false), recorded_);
        // Reached when no rebuilt description is at hand or the comparison found no field to name;
        // the scene names then stand in, so a digest mismatch is always reported.
        if (what.empty()) {
            const std::string scene = host.runningSceneName();
            what = "the running scene is " + (scene.empty() ? "none" : scene) +
                   ", the recording's was " + (e.scene.empty() ? "none" : e.scene);
        }
    } else if (e.explained) {
        // Sounds are compared only once the scene has matched, so a difference in the scene is
        // reported first.
        what = PlayerDivergence::firstSoundDifference(sounds, e.sounds);
    }
    if (what.empty()) return true;
    problem_ = "the replay diverged at frame " + std::to_string(host.frame()) +
               " (it matched the recording at frame " + std::to_string(lastMatch_) + "): " + what;
    return false;
}

PlayerReplay::State PlayerReplay::deliver(PlayerHost& host, const std::string& outDir) {
    const long frame = host.frame();
    // The sounds of the run count from the host's start mark; once the first event is consumed,
    // the mark is no longer reset.
    if (next_ == 0) soundMark_ = host.startSoundMark();
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        // next_ moves on before the event is handled, so no event is handed over twice, not even a
        // check that diverged.
        const PlayerEvent& e = events_[next_++];
        if (e.op == "end") return State::Finished;
        if (e.op == "check") {
            if (!check(host, e)) return State::Diverged;
            lastMatch_ = frame;
        } else if (e.op == "snapshot") {
            const std::string path = outDir + "/" + e.name;
            // A screenshot that fails is left out of the list, and the replay goes on.
            if (host.screenshot(path)) snapshots_.push_back(path);
        } else {
            host.replay(e);
        }
    }
    return State::Playing;
}

// Delivering comes before the tick, so the inputs of frame 12 are in place when the host runs on
// from it. A host that stops by itself counts as Finished, even with events left.
PlayerReplay::State PlayerReplay::run(PlayerHost& host, const std::string& outDir) {
    for (;;) {
        State s = deliver(host, outDir);
        if (s != State::Playing) return s;
        if (!host.isRunning()) return State::Finished;
        host.tick(PlayerHost::kFrame);
    }
}
