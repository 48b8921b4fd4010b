#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>

namespace engine {
namespace {

constexpr std::size_t kCapacity = 4096;

struct LogState {
    std::deque<std::string> lines;
    std::size_t untaken = 0;  // lines at the back not yet handed out by take()
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void log(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<std::size_t>(n) < sizeof small) {
        line.assign(small, static_cast<std::size_t>(n));
    } else {
        line.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<std::size_t>(n));
    }
    va_end(copy);
    Log::append(line);
}

void Log::append(const std::string& line) {
    LogState& s = state();
    if (s.echo) std::fprintf(stderr, "%s\n", line.c_str());
    s.lines.push_back(line);
    ++s.untaken;
    while (s.lines.size() > kCapacity) s.lines.pop_front();
    if (s.untaken > s.lines.size()) s.untaken = s.lines.size();
}

std::vector<std::string> Log::lines() {
    const LogState& s = state();
    return {s.lines.begin(), s.lines.end()};
}

std::vector<std::string> Log::take() {
    LogState& s = state();
    std::vector<std::string> out(s.lines.end() - static_cast<long>(s.untaken), s.lines.end());
    s.untaken = 0;
    return out;
}

bool Log::contains(const std::string& text) {
    return count(text) > 0;
}

int Log::count(const std::string& text) {
    int n = 0;
    for (const std::string& line : state().lines)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void Log::clear() {
    state().lines.clear();
    state().untaken = 0;
}

void Log::setEcho(bool on) {
    state().echo = on;
}

std::size_t Log::capacity() {
    return kCapacity;
}

}  // namespace engine
