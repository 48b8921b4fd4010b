/*
 * Formats printf-style messages and keeps them in one bounded store shared by the whole process,
 * where they can be searched, copied or taken. log builds the line and hands it to Log::append,
 * which echoes it to stderr if echo is on and stores it either way.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/BoundedLog.h"

namespace engine {
namespace {

constexpr std::size_t kCapacity = 4096;

struct LogState {
    BoundedLog<std::string> lines{kCapacity};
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
    // The first vsnprintf uses up args, so the second pass over a long message needs its own copy.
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
        // n leaves out the terminator: a 600-character message gets 601 bytes for vsnprintf to
        // fill, then is cut back to 600.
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
    s.lines.push(line);
}

std::vector<std::string> Log::lines() {
    return state().lines.all();
}

std::vector<std::string> Log::take() {
    return state().lines.take();
}

bool Log::contains(const std::string& text) {
    return count(text) > 0;
}

int Log::count(const std::string& text) {
    return state().lines.countIf(
        [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void Log::clear() {
    state().lines.clear();
}

void Log::setEcho(bool on) {
    state().echo = on;
}

std::size_t Log::capacity() {
    return kCapacity;
}

}  // namespace engine
