#include "engine/audio/SoundLog.h"

#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"

namespace engine {
namespace {

struct SoundLogState {
    std::deque<SoundLog::Entry> entries;
    std::size_t untaken = 0;  // entries at the back not yet handed out by take()
};

SoundLogState& state() {
    static SoundLogState s;
    return s;
}

}  // namespace

void SoundLog::record(const std::string& op, const std::string& file, unsigned id, bool loop) {
    SoundLogState& s = state();
    s.entries.push_back(Entry{Clock::now(), op, file, id, loop});
    ++s.untaken;
    while (s.entries.size() > kCapacity) s.entries.pop_front();
    if (s.untaken > s.entries.size()) s.untaken = s.entries.size();
}

std::vector<SoundLog::Entry> SoundLog::entries() {
    const SoundLogState& s = state();
    return {s.entries.begin(), s.entries.end()};
}

std::vector<SoundLog::Entry> SoundLog::take() {
    SoundLogState& s = state();
    std::vector<Entry> out(s.entries.end() - static_cast<long>(s.untaken), s.entries.end());
    s.untaken = 0;
    return out;
}

std::string SoundLog::toJson(const Entry& e) {
    return JsonText::write({{"t", JsonText::numberValue(JsonText::roundDecimals(e.t, 3))},
                            {"op", e.op},
                            {"file", e.file},
                            {"id", e.id},
                            {"loop", e.loop}});
}

std::string SoundLog::takeJsonLines() {
    std::string out;
    for (const Entry& e : take()) {
        out += toJson(e);
        out += '\n';
    }
    return out;
}

int SoundLog::count(const std::string& op) {
    int n = 0;
    for (const Entry& e : state().entries)
        if (e.op == op) ++n;
    return n;
}

int SoundLog::count(const std::string& op, const std::string& file) {
    int n = 0;
    for (const Entry& e : state().entries)
        if (e.op == op && e.file == file) ++n;
    return n;
}

void SoundLog::clear() {
    state().entries.clear();
    state().untaken = 0;
}

}  // namespace engine
