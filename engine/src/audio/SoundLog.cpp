#include "engine/audio/SoundLog.h"

#include <nlohmann/json.hpp>

#include "engine/base/BoundedLog.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"

namespace engine {
namespace {

// The list is created on first use, so recording does not depend on the order in which statics are
// initialised.
BoundedLog<SoundLog::Entry>& state() {
    static BoundedLog<SoundLog::Entry> entries(SoundLog::kCapacity);
    return entries;
}

}  // namespace

void SoundLog::record(const std::string& op, const std::string& file, unsigned id, bool loop) {
    state().push(Entry{Clock::now(), op, file, id, loop});
}

std::vector<SoundLog::Entry> SoundLog::entries() {
    return state().all();
}

std::vector<SoundLog::Entry> SoundLog::take() {
    return state().take();
}

std::size_t SoundLog::recordedCount() {
    return state().pushed();
}

std::vector<SoundLog::Entry> SoundLog::since(std::size_t mark) {
    return state().since(mark);
}

std::string SoundLog::toJson(const Entry& e) {
    // The time is rounded to three decimals in the text only; the entry keeps its full value.
    return JsonText::write({{"t", JsonText::numberValue(JsonText::roundDecimals(e.t, 3))},
                            {"op", e.op},
                            {"file", e.file},
                            {"id", e.id},
                            {"loop", e.loop}});
}

std::string SoundLog::takeJsonLines() {
    std::string out;
    // The vector returned by take lives until the loop ends. Each object gets its own line, and no
    // entries give an empty string.
    for (const Entry& e : take()) {
        out += toJson(e);
        out += '\n';
    }
    return out;
}

int SoundLog::count(const std::string& op) {
    return state().countIf([&](const Entry& e) { return e.op == op; });
}

int SoundLog::count(const std::string& op, const std::string& file) {
    return state().countIf([&](const Entry& e) { return e.op == op && e.file == file; });
}

void SoundLog::clear() {
    state().clear();
}

}  // namespace engine
