#pragma once
// The engine's log: printf-style lines to stderr and to a bounded in-memory buffer that tests and
// hosts read back.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Formats one line (printf-style, no trailing newline needed), writes it to stderr unless echo is
// off, and appends it to the in-memory log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The in-memory side of the log. Holds at most capacity() lines; the oldest are dropped first.
class Log {
  public:
    // Appends one finished line (no formatting); used by log() and by hosts that relay lines.
    static void append(const std::string& line);
    // Returns every line still held, oldest first.
    static std::vector<std::string> lines();
    // Returns the lines appended since the last take() and forgets them for the next take().
    static std::vector<std::string> take();
    // True when a held line contains the given text.
    static bool contains(const std::string& text);
    // Number of held lines that contain the given text.
    static int count(const std::string& text);
    // Forgets every held line.
    static void clear();
    // Turns the copy to stderr on or off (tests that expect many lines turn it off).
    static void setEcho(bool on);
    // The most lines the log keeps.
    static std::size_t capacity();
};

}  // namespace engine
