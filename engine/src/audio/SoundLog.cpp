#include "engine/audio/SoundLog.h"

#include <cstdio>

#include "engine/base/BoundedLog.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"

namespace engine {
namespace {

BoundedLog<SoundLog::Entry>& state() {
    static BoundedLog<SoundLog::Entry> entries(SoundLog::kCapacity);
    return entries;
}

std::string formatTime(double t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    std::string s = buf;
    std::size_t dot = s.find('.');
    if (dot != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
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

std::string SoundLog::toJson(const Entry& e) {
    std::string out = "{\"t\": " + formatTime(e.t) + ", \"op\": ";
    JsonText::appendQuoted(out, e.op);
    out += ", \"file\": ";
    JsonText::appendQuoted(out, e.file);
    out += ", \"id\": " + std::to_string(e.id);
    out += e.loop ? ", \"loop\": true}" : ", \"loop\": false}";
    return out;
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
    return state().countIf([&](const Entry& e) { return e.op == op; });
}

int SoundLog::count(const std::string& op, const std::string& file) {
    return state().countIf([&](const Entry& e) { return e.op == op && e.file == file; });
}

void SoundLog::clear() {
    state().clear();
}

}  // namespace engine
