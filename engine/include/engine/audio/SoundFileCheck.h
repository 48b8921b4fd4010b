#pragma once
// Checks that a sound file holds a whole stream of a format the app plays (WAV, MP3, Ogg), by its
// container alone: RIFF chunks, MPEG audio frames, Ogg pages, each walked to the end of the file.
// The silent backend plays nothing, so without this check a damaged sound would never be named.

#include <string>

namespace engine {

class SoundFileCheck {
  public:
    // Why the bytes cannot be played: "" when they hold a whole WAV, MP3 or Ogg stream, else the
    // reason ("truncated MPEG frame at byte 4180", "not a WAV, MP3 or Ogg stream", ...).
    static std::string problem(const std::string& bytes);
};

}  // namespace engine
