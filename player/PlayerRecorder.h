#pragma once
// Writes a run's record, run.jsonl: JSON lines, each written whole and flushed at once, so the
// record of a run that stops abruptly is kept up to its last event. The first line is the header:
//   {"wheeloraRun": 1, "seed": N, "width": W, "height": H, "videoSeconds": S, "frame": 1/60}
// (the version of the format, the random source's seed, the surface size, the length of the
// video stand-ins, the frame length); then one PlayerEvent per line, the last one "end".

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "PlayerEvent.h"

class PlayerRecorder {
  public:
    // The version of the format that this player writes and reads.
    static constexpr int kVersion = 1;
    // A check line (the scene's digest, the patch of its description since the last check, the
    // sound calls since then) is written every this many frames.
    static constexpr long kCheckEvery = 6;

    struct Header {
        std::uint64_t seed = 0;
        int width = 1024;
        int height = 768;
        double videoSeconds = 3;
    };

    // Starts the file at path anew with its header; when it cannot be opened, records nothing
    // (logged once). The run's sound calls are those after soundMark (SoundLog::recordedCount()).
    PlayerRecorder(const std::string& path, const Header& header, std::size_t soundMark);
    // True when the file is being written.
    bool isOpen() const { return file_.is_open() && file_.good(); }
    // Appends one event line.
    void write(const PlayerEvent& event);
    // Appends the check of a frame: the running scene, the description's digest, the patch from
    // the previous check's description and the sound calls since then.
    void writeCheck(long frame, const std::string& scene, const std::string& description);

    // The header line's value.
    static nlohmann::ordered_json headerJson(const Header& header);
    // The header of a run's first line; empty when it is not one, or of another version
    // (`error` says which).
    static std::optional<Header> parseHeader(const nlohmann::json& value, std::string* error);
    // The digest of a scene description that check lines carry (64-bit FNV-1a, 16 hex digits).
    static std::string digest(const std::string& description);

  private:
    void writeLine(const nlohmann::ordered_json& value);

    std::ofstream file_;
    nlohmann::json lastDescription_;  // of the previous check (null before the first)
    std::size_t soundMark_ = 0;       // SoundLog::recordedCount() at the previous check
};
