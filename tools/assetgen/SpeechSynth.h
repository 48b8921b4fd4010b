#pragma once
// Spoken words and sentences, synthesised with libespeak-ng into a PCM buffer (22050 Hz mono).
// espeak-ng keeps global state, so every call is serialised behind one lock; and since each
// utterance carries some of that state into the next (it cannot be restarted within a process),
// callers that need the same samples on every run speak their phrases in a fixed order.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class SpeechSynth {
  public:
    // The sample rate of every synthesised sound.
    static constexpr int kRate = 22050;

    // Speaks text (UTF-8) with the espeak-ng voice ("en", "cmn"), pitch 0..99 and rate in
    // words per minute. Returns false and fills error when the voice or the synthesis fails.
    static bool speak(const std::string& voice, const std::string& text, int pitch, int rate,
                      std::vector<int16_t>& samples, std::string& error);
};

}  // namespace assetgen
