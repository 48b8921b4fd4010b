/*
 * Turns a line of text into 16-bit samples with espeak-ng and trims the silence around it. The
 * engine is one per process: the first call starts it and later calls reuse it, one at a time
 * under a lock. While it speaks, it hands chunks of sound to a callback, which appends them to the
 * caller's vector.
 */
#include "SpeechSynth.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <mutex>

namespace assetgen {

namespace {

std::mutex& speechLock() {
    static std::mutex m;
    return m;
}

// The vector arrives through the user data given to espeak_Synth. Returning 0 lets synthesis go
// on.
int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events) {
        auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
        if (out) out->insert(out->end(), wav, wav + count);
    }
    return 0;
}

}  // namespace

bool SpeechSynth::speak(const std::string& voice, const std::string& text, int pitch, int rate,
                        std::vector<int16_t>& samples, std::string& error) {
    std::lock_guard<std::mutex> lock(speechLock());
    static int sampleRate = 0;
    if (sampleRate == 0) {
        sampleRate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (sampleRate <= 0) {
            error = "espeak-ng cannot start (no voice data?)";
            // Back to 0, so that the next call tries to start the engine again.
            sampleRate = 0;
            return false;
        }
        espeak_SetSynthCallback(collect);
    }
    if (sampleRate != kRate) {
        error = "espeak-ng speaks at " + std::to_string(sampleRate) + " Hz, not " +
                std::to_string(kRate);
        return false;
    }
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
        error = "espeak-ng has no voice '" + voice + "'";
        return false;
    }
    // Settings persist in the engine, so each call sets them all.
    espeak_SetParameter(espeakRATE, rate, 0);
    espeak_SetParameter(espeakPITCH, pitch, 0);
    espeak_SetParameter(espeakRANGE, 60, 0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    // Needed because the callback only appends.
    samples.clear();
    // The size includes the terminating zero.
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &samples) != EE_OK ||
        espeak_Synchronize() != EE_OK) {
        error = "espeak-ng failed to speak \"" + text + "\"";
        return false;
    }
    // Trim the silence espeak leaves at both ends, keeping a short breath.
    auto loud = [](int16_t s) { return s > 300 || s < -300; };
    auto first = std::find_if(samples.begin(), samples.end(), loud);
    // base() points just past the last loud sample. With no loud sample, first is the end and last
    // the beginning, which the next test catches.
    auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    if (first >= last) {
        error = "espeak-ng gave silence for \"" + text + "\"";
        return false;
    }
    // A twenty-fifth of a second, 40 ms.
    const long keep = kRate / 25;
    long a = std::max(0L, static_cast<long>(first - samples.begin()) - keep);
    long b = std::min(static_cast<long>(samples.size()),
                      static_cast<long>(last - samples.begin()) + keep);
    samples = std::vector<int16_t>(samples.begin() + a, samples.begin() + b);
    return true;
}

}  // namespace assetgen
