#pragma once
// The engine's settings store: named integers kept in "settings.plist" (an XML dict of integers)
// in the writable folder.
//
// Every set writes the whole store through at once, to a temporary file that is then renamed
// over the old one, so a crash mid-write leaves the previous store intact. A store that cannot be
// read (truncated, garbage, not a dict) is logged, read as empty, and replaced whole by the next
// write. Temporary files that a writer killed mid-write left behind are removed when the store
// loads. Without a writable folder the values live in memory only (logged once).
// The file is read on first use, and again whenever the writable folder has changed.

#include <cstdint>
#include <string>

#include "engine/assets/PlistValue.h"

namespace engine {

class SettingsStore {
  public:
    // The file name of the store inside the writable folder.
    static constexpr const char* kFileName = "settings.plist";

    // The one instance, shared by the whole engine.
    static SettingsStore& shared();

    // The integer stored under key, or def when there is none (or it is not a number).
    int getIntegerForKey(const std::string& key, int def = 0);
    // Stores value under key and writes the store through to its file at once.
    void setIntegerForKey(const std::string& key, int value);
    // Writes the store to its file (again); false when there is no writable folder or the write
    // failed (logged).
    bool flush();
    // Forgets the values in memory and reads the file again.
    void reload();
    // The full path of the store's file; "" without a writable folder.
    std::string filePath() const;
    // Forgets everything in memory without touching the file (tests).
    void reset();

  private:
    SettingsStore() = default;
    // Reads the file when it has not been read from the current folder yet.
    void ensureLoaded();

    PlistValue values_ = PlistValue::dict();
    bool loaded_ = false;
    std::string loadedFrom_;
    bool warnedNoFolder_ = false;
};

}  // namespace engine
