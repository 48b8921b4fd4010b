/*
 * Builds each sound as a list of float samples and then converts it to 16-bit. A recipe adds
 * tones, filtered noise and bells to a Track at given start times, the Track sums whatever
 * overlaps, and finish() scales the sum to a set peak. Effects come from a table that maps a name
 * to a length and a recipe; the loops are composed bar by bar from a tempo, a key and a seed. Each
 * request mixes into its own Track and random numbers start from fixed seeds, so the same
 * arguments give the same samples.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace assetgen {

namespace {

const double kTau = 2 * M_PI;
// A double, so that i / R gives fractional seconds; with the integer constant the division would
// give 0 for the whole first second.
const double R = SoundSynth::kRate;

enum class Wave { Sine, Square, Saw, Triangle };

// The phase is in radians and may grow without being wrapped, since every shape is built from
// sines. All shapes peak at about 1, so amplitudes are comparable between waves.
double waveAt(Wave w, double phase) {
    switch (w) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Square:
            // Squashing a sine gives nearly flat tops (tanh 3 is 0.995) with rounded edges, which
            // carry weaker high harmonics than hard steps would.
            return std::tanh(3.0 * std::sin(phase));
        case Wave::Triangle:
            // asin folds the sine back into straight ramps between -pi/2 and pi/2; the factor 2/pi
            // brings them to -1..1.
            return (2 / M_PI) * std::asin(std::sin(phase));
        case Wave::Saw: {
            double v = 0;
            // Stopping at eight harmonics limits how high the spectrum reaches. The sum peaks at
            // about 1.67, near phase pi/9, and 0.6 brings that back to about 1.
            for (int k = 1; k <= 8; ++k) v += std::sin(phase * k) / k;
            return v * 0.6;
        }
    }
    return 0;
}

// A mono buffer that sounds are mixed into.
class Track {
  public:
    // Starts silent. The extra sample makes up for the truncation and keeps the buffer from being
    // empty even at 0 seconds. The length is fixed from here on.
    explicit Track(double seconds) : s_(static_cast<size_t>(seconds * R) + 1, 0.0f) {}

    double length() const { return s_.size() / R; }

    // A tone gliding from f0 to f1 (exponentially), with attack, exponential decay (tau <= 0:
    // held) and a short release at the end; vibrato depth vib (fraction) at vibRate Hz.
    void tone(double t0, double dur, double f0, double f1, Wave w, double amp,
              double attack = 0.005, double tau = 0, double vib = 0, double vibRate = 5) {
        // Start and length are cut to whole samples, and t0 must not be negative. The loop also
        // stops at the end of the buffer, so whatever a recipe places beyond the track's length is
        // dropped.
        size_t a = static_cast<size_t>(t0 * R), n = static_cast<size_t>(dur * R);
        double phase = 0;
        for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
            double t = i / R;
            // Equal times give equal frequency ratios, so the glide sounds even: from 220 to 330
            // Hz the halfway point is about 269 Hz, not 275. Both frequencies must be above 0.
            double f = f0 * std::pow(f1 / f0, t / dur);
            if (vib > 0) f *= 1 + vib * std::sin(kTau * vibRate * t);
            // The phase is summed sample by sample instead of computed as f * t, because with a
            // changing f that product would jump and distort the glide.
            phase += kTau * f / R;
            // The envelope starts at 0, so the tone begins without a click. The lower bound keeps
            // an attack of 0 from dividing by zero.
            double env = std::min(1.0, t / std::max(attack, 1e-4));
            // The decay counts from the start of the tone, not from the end of the attack, so a
            // long attack with a short tau never reaches full level.
            if (tau > 0) env *= std::exp(-t / tau);
            // Ramps down over the last 10 ms so that a held tone does not end in a click.
            double rel = std::min(1.0, (dur - t) / 0.01);
            s_[a + i] += static_cast<float>(amp * env * rel * waveAt(w, phase));
        }
    }

    // Noise through a one-pole low-pass whose cutoff glides from lp0 to lp1 Hz (highPass keeps
    // what the low-pass removes instead).
    void noise(double t0, double dur, double amp, double lp0, double lp1, double attack, double tau,
               uint32_t seed, bool highPass = false) {
        size_t a = static_cast<size_t>(t0 * R), n = static_cast<size_t>(dur * R);
        // The multiplier is odd, so different seeds give different starting states, and
        // neighbouring seeds such as 13 and 14 start far apart.
        uint32_t x = seed * 2654435761u + 12345u;
        double y = 0;
        for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
            double t = i / R;
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // Maps the 32-bit state to the range from -1 up to just under 1.
            double white = (x / 4294967296.0) * 2 - 1;
            double fc = lp0 * std::pow(lp1 / lp0, t / dur);
            // The share of the gap to the new input that the filter closes per sample. At 400 Hz
            // it is about 0.11, which smooths heavily; at 8000 Hz it is about 0.90, which lets
            // most of the noise through. It stays between 0 and 1 for any positive cutoff.
            double k = 1 - std::exp(-kTau * fc / R);
            y += k * (white - y);
            // Subtracting the low-passed part leaves the high part, so one filter serves both
            // modes.
            double v = highPass ? white - y : y;
            double env = std::min(1.0, t / std::max(attack, 1e-4));
            if (tau > 0) env *= std::exp(-t / tau);
            double rel = std::min(1.0, (dur - t) / 0.01);
            s_[a + i] += static_cast<float>(amp * env * rel * v);
        }
    }

    // A bell: inharmonic partials that ring out.
    void bell(double t0, double f, double amp, double tau) {
        // Each partial lasts at least five of its own decay times, so it has fallen below 1 %
        // before the release ramp cuts it. The higher partials are weaker and die sooner, leaving
        // the fundamental to ring on alone.
        tone(t0, tau * 5, f, f, Wave::Sine, amp, 0.002, tau);
        tone(t0, tau * 3, f * 2.76, f * 2.76, Wave::Sine, amp * 0.45, 0.002, tau * 0.6);
        tone(t0, tau * 2, f * 5.4, f * 5.4, Wave::Sine, amp * 0.2, 0.002, tau * 0.35);
    }

    // Scales to the peak and converts to 16-bit samples.
    std::vector<int16_t> finish(double peak = 0.7) const {
        // The tiny starting value avoids a division by zero on a silent track, which then comes
        // out as zeros.
        double m = 1e-9;
        for (float v : s_) m = std::max(m, static_cast<double>(std::fabs(v)));
        std::vector<int16_t> out(s_.size());
        for (size_t i = 0; i < s_.size(); ++i) {
            // Dividing by the loudest sample means that amplitudes in a recipe only set the
            // balance inside that sound: a lone tone at 0.5 ends up as loud as one at 0.9. With
            // the default peak the loudest sample becomes about 22937. The clamp matters only for
            // a peak above 1.
            out[i] =
                static_cast<int16_t>(std::lround(std::clamp(s_[i] / m * peak, -1.0, 1.0) * 32767));
        }
        return out;
    }

  private:
    std::vector<float> s_;
};

// Equal temperament, where 12 semitones double the frequency: 3 gives about 523 Hz, -9 about 262
// Hz.
double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// C major notes relative to A4: C5 = 3.
const int C5 = 3, D5 = 5, E5 = 7, F5 = 8, G5 = 10, A5 = 12, C6 = 15, E6 = 19, G6 = 22;

using Maker = std::function<void(Track&)>;

// Each entry holds the track length in seconds and the recipe that fills it, so a recipe that is
// made longer needs its length raised too. The table is built on first use and stays alive, which
// lets callers keep the reference. Each noise burst has a seed of its own, because two bursts with
// the same seed would share the same random sequence.
const std::map<std::string, std::pair<double, Maker>>& effects() {
    static const std::map<std::string, std::pair<double, Maker>> table = {
        {"click",
         {0.08,
          [](Track& t) {
              t.noise(0, 0.012, 0.6, 4000, 4000, 0.0005, 0.004, 1, true);
              t.tone(0, 0.05, 2200, 1800, Wave::Sine, 0.5, 0.001, 0.012);
          }}},
        {"tick",
         {0.05, [](Track& t) { t.tone(0, 0.04, 1500, 1500, Wave::Square, 0.5, 0.001, 0.008); }}},
        {"pop", {0.14, [](Track& t) { t.tone(0, 0.12, 320, 950, Wave::Sine, 0.9, 0.002, 0.04); }}},
        {"pop-low",
         {0.25,
          [](Track& t) {
              t.tone(0, 0.2, 150, 420, Wave::Sine, 0.9, 0.002, 0.06);
              t.noise(0, 0.15, 0.4, 1200, 300, 0.002, 0.05, 2);
          }}},
        {"thump",
         {0.4,
          [](Track& t) {
              t.tone(0, 0.35, 130, 45, Wave::Sine, 1.0, 0.002, 0.12);
              t.noise(0, 0.2, 0.5, 600, 150, 0.002, 0.05, 3);
          }}},
        {"whoosh", {0.45, [](Track& t) { t.noise(0, 0.45, 0.9, 400, 3000, 0.15, 0.2, 4); }}},
        {"whoosh-up",
         {0.4,
          [](Track& t) {
              t.noise(0, 0.4, 0.7, 300, 4000, 0.1, 0.25, 5);
              t.tone(0, 0.35, 300, 900, Wave::Sine, 0.25, 0.05, 0.15);
          }}},
        {"whoosh-down",
         {0.4,
          [](Track& t) {
              t.noise(0, 0.4, 0.7, 4000, 300, 0.05, 0.2, 6);
              t.tone(0, 0.35, 900, 300, Wave::Sine, 0.25, 0.02, 0.15);
          }}},
        {"whoosh-go",
         {0.6,
          [](Track& t) {
              t.noise(0, 0.6, 0.8, 600, 5000, 0.05, 0.3, 7);
              t.tone(0.05, 0.4, 400, 1200, Wave::Triangle, 0.25, 0.02, 0.2);
          }}},
        {"whoosh-back",
         {0.5,
          [](Track& t) {
              t.noise(0, 0.5, 0.8, 3000, 500, 0.03, 0.25, 8);
              t.tone(0, 0.2, E5 > 0 ? note(E5) : 660, note(C5), Wave::Triangle, 0.3, 0.01, 0.1);
              t.tone(0.2, 0.25, note(G5), note(G5), Wave::Triangle, 0.3, 0.01, 0.1);
          }}},
        {"swish", {0.3, [](Track& t) { t.noise(0, 0.28, 0.8, 800, 6000, 0.02, 0.1, 9, true); }}},
        {"chime",
         {1.2,
          [](Track& t) {
              t.bell(0, note(C6), 0.5, 0.25);
              t.bell(0.15, note(E6), 0.5, 0.25);
              t.bell(0.3, note(G6), 0.5, 0.3);
          }}},
        {"chime-down",
         {1.2,
          [](Track& t) {
              t.bell(0, note(G6), 0.5, 0.25);
              t.bell(0.15, note(E6), 0.5, 0.25);
              t.bell(0.3, note(C6), 0.5, 0.3);
          }}},
        {"sparkle",
         {0.7,
          [](Track& t) {
              // A bell starts every 0.06 s but rings for 0.4 s, so up to seven overlap and blur
              // into a shimmer.
              const int seq[] = {C6, G6, E6, C6 + 12, G6, E6 + 12, C6 + 12, G6 + 12};
              for (int i = 0; i < 8; ++i) t.bell(i * 0.06, note(seq[i]), 0.3, 0.08);
          }}},
        {"sparkle-up",
         {0.8,
          [](Track& t) {
              const int seq[] = {C6, D5 + 12, E6, G6, A5 + 12, C6 + 12};
              for (int i = 0; i < 6; ++i) t.bell(i * 0.07, note(seq[i]), 0.35, 0.1);
          }}},
        {"boing",
         {0.5, [](Track& t) { t.tone(0, 0.5, 220, 330, Wave::Sine, 0.9, 0.003, 0.2, 0.12, 14); }}},
        {"boing-up",
         {0.45,
          [](Track& t) { t.tone(0, 0.45, 300, 900, Wave::Sine, 0.9, 0.003, 0.2, 0.08, 16); }}},
        {"roll",
         {1.2,
          [](Track& t) {
              // A tau of 0 holds the noise level, giving a steady rumble under the taps that
              // follow every 0.15 s.
              t.noise(0, 1.2, 0.7, 300, 300, 0.1, 0, 10);
              for (int i = 0; i < 8; ++i)
                  t.tone(i * 0.15, 0.06, 90, 70, Wave::Sine, 0.4, 0.002, 0.02);
          }}},
        {"clunk",
         {0.45,
          [](Track& t) {
              t.tone(0, 0.3, 160, 80, Wave::Sine, 0.9, 0.001, 0.06);
              t.bell(0.01, 780, 0.3, 0.08);
              t.noise(0, 0.08, 0.5, 2000, 500, 0.001, 0.02, 11);
          }}},
        {"brake",
         {0.45,
          [](Track& t) {
              t.tone(0, 0.4, 1900, 1700, Wave::Triangle, 0.6, 0.02, 0.25, 0.02, 30);
              t.noise(0, 0.3, 0.3, 3000, 1500, 0.01, 0.15, 12);
          }}},
        {"footsteps",
         {1.1,
          [](Track& t) {
              for (int i = 0; i < 4; ++i) {
                  t.tone(i * 0.26, 0.12, 110, 60, Wave::Sine, 0.8, 0.002, 0.04);
                  // The seed changes with each step, so the four scuffs are not identical copies.
                  t.noise(i * 0.26, 0.06, 0.3, 1500, 500, 0.001, 0.02, 13 + i);
              }
          }}},
        {"uh-oh",
         {0.6,
          [](Track& t) {
              t.tone(0, 0.22, note(E5), note(E5), Wave::Square, 0.5, 0.01, 0.3);
              // The second note sags by 3 %, from about 523 to 508 Hz, which gives it the
              // disappointed tone.
              t.tone(0.25, 0.33, note(C5), note(C5) * 0.97, Wave::Square, 0.5, 0.01, 0.3);
          }}},
        {"toggle",
         {0.2,
          [](Track& t) {
              t.tone(0, 0.05, 900, 900, Wave::Square, 0.5, 0.001, 0.015);
              t.tone(0.07, 0.06, 1400, 1400, Wave::Square, 0.5, 0.001, 0.015);
          }}},
        {"flip",
         {0.3,
          [](Track& t) {
              t.noise(0, 0.1, 0.8, 2500, 6000, 0.005, 0.03, 17, true);
              t.noise(0.12, 0.12, 0.6, 2000, 5000, 0.005, 0.04, 18, true);
          }}},
        {"wobble",
         {0.5, [](Track& t) { t.tone(0, 0.5, 500, 500, Wave::Sine, 0.7, 0.01, 0.25, 0.1, 12); }}},
        {"snap",
         {0.2,
          [](Track& t) {
              t.noise(0, 0.02, 0.8, 5000, 5000, 0.0005, 0.006, 19, true);
              t.tone(0.01, 0.12, 600, 1200, Wave::Sine, 0.6, 0.002, 0.04);
          }}},
        {"success",
         {1.3,
          [](Track& t) {
              const int seq[] = {C5, E5, G5, C6};
              // Notes start every 0.12 s but last 0.5 s, so the run piles up into a chord.
              for (int i = 0; i < 4; ++i)
                  t.tone(i * 0.12, 0.5, note(seq[i]), note(seq[i]), Wave::Triangle, 0.5, 0.005,
                         0.25);
              // 0.48 s is the next slot of the 0.12 s rhythm after the four notes.
              t.bell(0.48, note(C6 + 12), 0.3, 0.3);
          }}},
        {"fanfare",
         {2.6,
          [](Track& t) {
              struct N {
                  // Start and length in seconds; n is in semitones from A4.
                  double at, len;
                  int n;
              } seq[] = {{0, 0.18, G5 - 12}, {0.2, 0.18, C5},  {0.4, 0.18, E5},
                         {0.6, 0.5, G5},     {1.15, 0.18, E5}, {1.35, 1.1, G5}};
              for (auto& x : seq) {
                  t.tone(x.at, x.len, note(x.n), note(x.n), Wave::Saw, 0.45, 0.02, 0, 0.01, 6);
                  // The same note an octave higher and much quieter adds brightness to the lead.
                  t.tone(x.at, x.len, note(x.n + 12), note(x.n + 12), Wave::Square, 0.12, 0.02);
              }
              // Starts and lasts with the final note of the list, so the two have to be changed
              // together.
              t.noise(1.35, 1.1, 0.15, 6000, 3000, 0.01, 0.4, 20, true);
          }}},
        {"chuff",
         {1.3,
          [](Track& t) {
              for (int i = 0; i < 4; ++i) t.noise(i * 0.3, 0.22, 0.9, 900, 400, 0.01, 0.08, 21 + i);
          }}},
        {"whistle",
         {1.3,
          [](Track& t) {
              // Two held tones a major third apart, with the same slow vibrato, and a little high
              // noise for breath.
              t.tone(0, 1.2, 523, 523, Wave::Triangle, 0.4, 0.05, 0, 0.01, 6);
              t.tone(0, 1.2, 659, 659, Wave::Triangle, 0.35, 0.05, 0, 0.01, 6);
              t.noise(0, 1.2, 0.12, 3000, 3000, 0.05, 0, 25, true);
          }}},
        {"choo",
         {1.8,
          [](Track& t) {
              t.tone(0, 0.5, 523, 523, Wave::Triangle, 0.4, 0.03, 0, 0.01, 6);
              t.tone(0, 0.5, 659, 659, Wave::Triangle, 0.35, 0.03);
              t.tone(0.6, 0.5, 523, 523, Wave::Triangle, 0.4, 0.03);
              t.tone(0.6, 0.5, 659, 659, Wave::Triangle, 0.35, 0.03);
              // The puffs run on their own 0.35 s rhythm beneath the two toots at 0 and 0.6 s.
              for (int i = 0; i < 4; ++i)
                  t.noise(0.2 + i * 0.35, 0.2, 0.5, 900, 400, 0.01, 0.07, 26 + i);
          }}},
        {"motor",
         {1.6,
          [](Track& t) {
              // The pitch climbs one octave while an 18 Hz vibrato makes the throb.
              t.tone(0, 1.6, 55, 110, Wave::Saw, 0.8, 0.05, 0, 0.08, 18);
              t.noise(0, 1.6, 0.25, 400, 800, 0.05, 0, 30);
          }}},
        {"bus",
         {1.8,
          [](Track& t) {
              t.tone(0, 1.8, 45, 60, Wave::Saw, 0.6, 0.1, 0, 0.05, 10);
              t.tone(1.0, 0.5, 350, 350, Wave::Square, 0.35, 0.01);
              t.tone(1.0, 0.5, 440, 440, Wave::Square, 0.3, 0.01);
          }}},
        {"horn",
         {0.7,
          [](Track& t) {
              for (int i = 0; i < 2; ++i) {
                  t.tone(i * 0.3, 0.2, 400, 400, Wave::Square, 0.4, 0.005);
                  t.tone(i * 0.3, 0.2, 500, 500, Wave::Square, 0.35, 0.005);
              }
          }}},
        {"beep-go",
         {1.4,
          [](Track& t) {
              for (int i = 0; i < 3; ++i)
                  t.tone(i * 0.2, 0.1, 1000, 1000, Wave::Square, 0.4, 0.003);
              // The engine note comes in at 0.7 s, after the last beep has ended at 0.5 s.
              t.tone(0.7, 0.7, 60, 100, Wave::Saw, 0.6, 0.05, 0, 0.06, 15);
          }}},
        {"bell",
         {1.1,
          [](Track& t) {
              t.bell(0, 2200, 0.6, 0.18);
              t.bell(0.22, 2200, 0.6, 0.25);
          }}},
        {"hiss", {0.7, [](Track& t) { t.noise(0, 0.7, 0.8, 6000, 3000, 0.01, 0.3, 31, true); }}},
        {"hiss-shut",
         {0.8,
          [](Track& t) {
              t.noise(0, 0.5, 0.7, 6000, 3000, 0.01, 0.2, 32, true);
              t.tone(0.5, 0.25, 140, 70, Wave::Sine, 0.8, 0.002, 0.06);
          }}},
        {"bark",
         {1.0,
          [](Track& t) {
              for (int i = 0; i < 2; ++i) {
                  t.tone(i * 0.4, 0.16, 520, 300, Wave::Saw, 0.7, 0.005, 0.08);
                  t.noise(i * 0.4, 0.14, 0.4, 1500, 700, 0.005, 0.05, 33 + i);
              }
          }}},
        {"woof",
         {0.5,
          [](Track& t) {
              t.tone(0, 0.2, 480, 260, Wave::Saw, 0.7, 0.005, 0.1);
              t.noise(0, 0.16, 0.4, 1500, 600, 0.005, 0.06, 35);
          }}},
        {"squeak",
         {0.5,
          [](Track& t) {
              t.tone(0, 0.12, 2600, 3400, Wave::Sine, 0.6, 0.005, 0.06);
              t.tone(0.18, 0.14, 2800, 3800, Wave::Sine, 0.6, 0.005, 0.07);
          }}},
        {"meow",
         {0.8,
          [](Track& t) {
              t.tone(0, 0.35, 480, 820, Wave::Saw, 0.5, 0.03, 0, 0.02, 6);
              t.tone(0.35, 0.4, 820, 420, Wave::Saw, 0.5, 0.005, 0.3, 0.02, 6);
          }}},
        {"roar",
         {1.2,
          [](Track& t) {
              // At 25 swings a second the vibrato is heard as roughness, not as a wavering pitch.
              t.tone(0, 1.1, 95, 70, Wave::Saw, 0.8, 0.08, 0.6, 0.15, 25);
              t.noise(0, 1.1, 0.6, 700, 300, 0.08, 0.5, 36);
          }}},
        {"snap-jaw",
         {0.45,
          [](Track& t) {
              for (int i = 0; i < 2; ++i) {
                  t.noise(i * 0.22, 0.04, 0.9, 3000, 1500, 0.0005, 0.01, 37 + i);
                  t.tone(i * 0.22, 0.08, 400, 250, Wave::Square, 0.4, 0.001, 0.02);
              }
          }}},
        {"trumpet",
         {1.0,
          [](Track& t) {
              t.tone(0, 0.9, 300, 450, Wave::Saw, 0.6, 0.04, 0, 0.03, 7);
              t.tone(0, 0.9, 600, 900, Wave::Square, 0.15, 0.04);
          }}},
        {"magic",
         {1.4,
          [](Track& t) {
              // Steps of two semitones climb a whole-tone scale, which has no clear home note.
              for (int i = 0; i < 12; ++i) t.bell(i * 0.07, note(C5 + i * 2), 0.25, 0.12);
              t.noise(0, 1.3, 0.15, 6000, 8000, 0.2, 0.5, 39, true);
          }}},
        {"plane",
         {2.2,
          [](Track& t) {
              t.tone(0, 2.2, 100, 130, Wave::Saw, 0.6, 0.3, 0, 0.2, 22);
              t.noise(0, 2.2, 0.3, 800, 1500, 0.3, 0, 40);
          }}},
        {"rain",
         {3.0,
          [](Track& t) {
              t.noise(0, 3.0, 0.5, 2500, 2500, 0.2, 0, 41, true);
              for (int i = 0; i < 40; ++i) {
                  // Multiples of the golden ratio, taken modulo 1, spread the drops without clumps
                  // or an audible beat. Drop 0 falls at 0.05 s and drop 1 at about 1.78 s; the
                  // last possible start, 2.85 s, still leaves room for the 0.03 s drop.
                  double at = 0.05 + 2.8 * std::fmod(i * 0.6180339, 1.0);
                  t.tone(at, 0.03, 1800 + 900 * std::fmod(i * 0.37, 1.0), 1200, Wave::Sine, 0.2,
                         0.001, 0.008);
              }
          }}},
        {"birds",
         {8.0,
          [](Track& t) {
              t.noise(0, 8.0, 0.08, 400, 400, 0.5, 0, 42);
              for (int i = 0; i < 14; ++i) {
                  // Same even spread as for the rain. Starts stay below 7.6 s, so the second chirp
                  // of a pair, ending 0.18 s after the first begins, fits in the 8 s.
                  double at = 0.2 + 7.4 * std::fmod(i * 0.6180339 + 0.1, 1.0);
                  double f = 2500 + 1200 * std::fmod(i * 0.41, 1.0);
                  t.tone(at, 0.08, f, f * 1.4, Wave::Sine, 0.35, 0.005, 0.04);
                  t.tone(at + 0.1, 0.08, f * 1.1, f * 1.5, Wave::Sine, 0.3, 0.005, 0.04);
              }
          }}},
        {"rustle",
         {0.7,
          [](Track& t) {
              for (int i = 0; i < 5; ++i)
                  t.noise(i * 0.11, 0.15, 0.6, 2500, 4000, 0.01, 0.05, 43 + i, true);
          }}},
    };
    return table;
}

// One looping tune: chords I-V-vi-IV, a bass, drums, and a melody on the major pentatonic scale
// picked by a fixed-seed generator.
struct Tune {
    double bpm;
    int key;  // semitones from A4 of the tonic
    Wave lead;
    // Must not be 0, because the xorshift generator would then return 0 for ever.
    uint32_t seed;
    bool drums;
};

// Adds the whole tune to the track in whole bars of four beats, rounding the wanted time to the
// nearest bar and playing at least one.
void playTune(Track& t, const Tune& tune, double seconds) {
    const double beat = 60.0 / tune.bpm;
    // The same formula sizes the track in music(). If the two differed, the tune would be cut off
    // or followed by silence.
    const int bars = std::max(1, static_cast<int>(std::lround(seconds / (beat * 4))));
    // Semitones from the tonic to each chord's root, one chord per bar; only the third chord is
    // minor.
    const int chordRoots[4] = {0, 7, 9, 5};
    const bool minor[4] = {false, false, true, false};
    const int penta[5] = {0, 2, 4, 7, 9};
    uint32_t x = tune.seed;
    // Drums and melody draw from this one generator, so switching the drums off, or adding a draw
    // anywhere, changes the melody as well.
    auto rnd = [&x]() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    // Position on two octaves of the scale, 0 to 9. It lives outside the bar loop so that the
    // melody walks on across bar lines.
    int degree = 2;
    for (int bar = 0; bar < bars; ++bar) {
        int root = tune.key + chordRoots[bar % 4];
        double t0 = bar * 4 * beat;
        // Chord pad and bass.
        int third = minor[bar % 4] ? 3 : 4;
        // Root, third and fifth of the chord, held quietly for the whole bar an octave below the
        // chord's root.
        for (int n : {0, third, 7}) {
            t.tone(t0, 4 * beat, note(root + n - 12), note(root + n - 12), Wave::Triangle, 0.08,
                   0.05, 0);
        }
        for (int b = 0; b < 4; ++b) {
            // Two octaves down, alternating between the root and the fifth above it.
            int bn = root - 24 + (b % 2 ? 7 : 0);
            t.tone(t0 + b * beat, beat * 0.9, note(bn), note(bn), Wave::Triangle, 0.3, 0.005,
                   beat * 0.6);
        }
        if (tune.drums) {
            for (int b = 0; b < 4; ++b) {
                double at = t0 + b * beat;
                // Low thuds on the first and third beats and noise hits on the second and fourth;
                // a softer tick follows half a beat after each.
                if (b % 2 == 0)
                    t.tone(at, 0.18, 130, 45, Wave::Sine, 0.5, 0.002, 0.07);
                else
                    t.noise(at, 0.15, 0.25, 3000, 1500, 0.002, 0.05, rnd(), true);
                t.noise(at + beat / 2, 0.05, 0.1, 8000, 8000, 0.001, 0.015, rnd(), true);
            }
        }
        // Melody: eighth notes that step along the scale, resting now and then; the last bar
        // of each four comes home to the tonic.
        for (int e = 0; e < 8; ++e) {
            uint32_t r = rnd();
            // The first eighth of a bar is never a rest. A rest leaves the degree as it was, so
            // the next note steps on from the last one played.
            if (r % 5 == 0 && e != 0) continue;
            // One draw decides rest, step and length through remainders by 5, 3 and 7, which share
            // no factor and so hardly influence each other. For r = 14 the note is played (14 % 5
            // is 4), steps up one (14 % 3 is 2) and lasts a full beat (14 % 7 is 0).
            int step = static_cast<int>(r % 3) - 1;
            degree = std::clamp(degree + step, 0, 9);
            // Degree 5 is the tonic of the upper octave; it is forced on the last two eighths of
            // every fourth bar.
            if (bar % 4 == 3 && e >= 6) degree = 5;
            // Degree 7, for example, lies 12 + penta[2] = 16 semitones above the key.
            int n = tune.key + 12 * (degree / 5) + penta[degree % 5];
            double len = (r % 7 == 0) ? beat : beat / 2;
            t.tone(t0 + e * beat / 2, len * 0.95, note(n), note(n), tune.lead, 0.22, 0.01,
                   len * 0.8);
        }
    }
}

}  // namespace

// On an unknown name, out is left untouched.
bool SoundSynth::effect(const std::string& name, std::vector<int16_t>& out) {
    auto it = effects().find(name);
    if (it == effects().end()) return false;
    Track t(it->second.first);
    it->second.second(t);
    out = t.finish();
    return true;
}

bool SoundSynth::music(const std::string& tune, double seconds, std::vector<int16_t>& out) {
    // The keys are set an octave below the named notes, so "shop" has its tonic at about 262 Hz.
    // The seed picks the melody, so changing one composes a different tune.
    static const std::map<std::string, Tune> tunes = {
        {"shop", {112, C5 - 12, Wave::Square, 11, true}},
        {"puzzle", {96, F5 - 12, Wave::Triangle, 23, true}},
        {"town", {104, G5 - 12, Wave::Triangle, 37, true}},
        {"parade", {126, D5 - 12, Wave::Square, 41, true}},
    };
    if (tune == "theme") {
        // The app's jingle: a rising run, then the tonic chord with a bell.
        Track t(seconds);
        // Six notes 0.18 s apart; the last one is held and starts at 0.9 s, where the bell and the
        // chord join it. Everything has ended by 2.9 s, so a shorter track cuts the ending.
        const int seq[] = {C5, E5, G5, C6, A5, C6};
        for (int i = 0; i < 6; ++i) {
            double at = i * 0.18;
            t.tone(at, i == 5 ? 1.6 : 0.2, note(seq[i]), note(seq[i]), Wave::Square, 0.25, 0.01,
                   i == 5 ? 0.7 : 0.15);
            // Doubles the run an octave lower to give it body.
            t.tone(at, i == 5 ? 1.6 : 0.2, note(seq[i] - 12), note(seq[i] - 12), Wave::Triangle,
                   0.3, 0.01, 0.3);
        }
        t.bell(0.9, note(C6 + 12), 0.3, 0.4);
        for (int n : {C5 - 12, E5 - 12, G5 - 12})
            t.tone(0.9, 2.0, note(n), note(n), Wave::Triangle, 0.15, 0.02, 0.9);
        out = t.finish();
        return true;
    }
    auto it = tunes.find(tune);
    if (it == tunes.end()) return false;
    const double beat = 60.0 / it->second.bpm;
    // A loop is made of whole bars so that it repeats on the beat. At 112 bpm a bar lasts about
    // 2.14 s, so a request for 20 s gives 9 bars, or about 19.3 s.
    const int bars = std::max(1, static_cast<int>(std::lround(seconds / (beat * 4))));
    Track t(bars * 4 * beat);
    playTune(t, it->second, seconds);
    // A lower peak than the effects use, which keeps the loops quieter than they are.
    out = t.finish(0.6);
    return true;
}

}  // namespace assetgen
