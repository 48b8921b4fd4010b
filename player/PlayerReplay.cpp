/*
 * Loads a recorded run into a list of events in frame order, then feeds it to a host frame by
 * frame. load makes sure that the list closes with an end event, read from the file or added, and
 * deliver relies on it to finish. The position next_ is kept between calls and never goes back, so
 * a loaded replay plays once. run is the plain loop around deliver.
 */
#include "PlayerReplay.h"

#include <fstream>
#include <sstream>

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
        // The recorder closes each line with a line break, so a last line without one was cut
        // short.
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
        // Equal frames are accepted, since several events can share one. A step back is refused
        // because deliver stops at the first event of a later frame.
        if (!replay.events_.empty() && e->frame < replay.events_.back().frame)
            return fail(where + "frame " + std::to_string(e->frame) + " after frame " +
                        std::to_string(replay.events_.back().frame));
        ended = e->op == "end";
        replay.events_.push_back(std::move(*e));
    }
    if (!ended) {
        // The run was stopped abruptly (killed, crashed): its record holds up to its last whole
        // line, and that is what a tester wants to see again.
        PlayerEvent end;
        // If the last event is at frame 90, the added end carries 90 too and is reached right
        // after it; a record with a header alone ends at frame 0.
        end.op = "end";
        end.frame = replay.events_.empty() ? 0 : replay.events_.back().frame;
        replay.events_.push_back(end);
        replay.complete_ = false;
    }
    return replay;
}

// Consumes the events at or before the host's frame and leaves the first later one for another
// call. The end event is consumed as well, so a call after Finished would return Playing: the
// caller has to stop at the first other state.
PlayerReplay::State PlayerReplay::deliver(PlayerHost& host, const std::string& outDir) {
    const long frame = host.frame();
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const PlayerEvent& e = events_[next_++];
        if (e.op == "end") return State::Finished;
        if (e.op == "check") {
            const std::string scene = host.runningSceneName();
            if (host.digest() != e.digest) {
                problem_ = "the replay diverged at frame " + std::to_string(frame) +
                           " (it matched the recording at frame " + std::to_string(lastMatch_) +
                           "): the running scene is " + (scene.empty() ? "none" : scene) +
                           ", the recording's was " + (e.scene.empty() ? "none" : e.scene);
                return State::Diverged;
            }
            lastMatch_ = frame;
        } else if (e.op == "snapshot") {
            const std::string path = outDir + "/" + e.name;
            // A failed screenshot is just left out of the list; playback goes on.
            if (host.screenshot(path)) snapshots_.push_back(path);
        } else {
            host.replay(e);
        }
    }
    return State::Playing;
}

PlayerReplay::State PlayerReplay::run(PlayerHost& host, const std::string& outDir) {
    for (;;) {
        // Inputs must reach the host before the tick of their frame. An engine that stops by
        // itself also gives Finished, with the remaining events undelivered.
        State s = deliver(host, outDir);
        if (s != State::Playing) return s;
        if (!host.isRunning()) return State::Finished;
        host.tick(PlayerHost::kFrame);
    }
}
