#pragma once
// The record of every call made to the SoundEngine, with the engine clock at the call, so that
// tests and hosts can see what was played and when, whatever the backend.
//
// Bounded: it keeps the last kCapacity entries, dropping the oldest first.
// As JSON, one line per entry, always with the same five keys in the same order:
//   {"t": 12.35, "op": "playEffect", "file": "pubbicycle.mp3", "id": 7, "loop": false}
// t is written to the millisecond with trailing zeros dropped; id is 0 and loop false for the
// operations that have none.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class SoundLog {
  public:
    struct Entry {
        double t = 0;       // Clock::now() at the call
        std::string op;     // "playEffect", "pauseBackgroundMusic", ...
        std::string file;   // the sound file, "" for calls without one
        unsigned id = 0;    // the effect id of playEffect and stopEffect, else 0
        bool loop = false;  // the loop flag of playEffect and playBackgroundMusic
    };

    // The most entries the log keeps.
    static constexpr std::size_t kCapacity = 10000;

    // Appends one entry stamped with the engine clock (the SoundEngine calls this).
    static void record(const std::string& op, const std::string& file = "", unsigned id = 0,
                       bool loop = false);
    // Every entry still held, oldest first.
    static std::vector<Entry> entries();
    // The entries recorded since the last take() (or clear()), oldest first; forgets them for
    // the next take().
    static std::vector<Entry> take();
    // The entries of take() as JSON lines, each ending in '\n'; "" when there is none.
    static std::string takeJsonLines();
    // Entries recorded since the process started (clear() does not go back): a mark for since().
    static std::size_t recordedCount();
    // The entries still held of those recorded after the mark, oldest first; take() is unaffected.
    static std::vector<Entry> since(std::size_t mark);
    // One entry as its JSON line (without the newline).
    static std::string toJson(const Entry& entry);
    // Number of held entries with this op.
    static int count(const std::string& op);
    // Number of held entries with this op and this file.
    static int count(const std::string& op, const std::string& file);
    // Forgets every entry.
    static void clear();
};

}  // namespace engine
