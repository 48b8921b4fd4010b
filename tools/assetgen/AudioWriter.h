#pragma once
// Writes sounds: MP3 (shine, a fixed-point encoder: constant bit rate, no ID3 or VBR tag, so the
// bytes depend only on the samples, on every architecture) and PCM WAV, both mono 16-bit.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class AudioWriter {
  public:
    static constexpr int kMp3Kbps = 64;  // mono speech and effects

    // Encodes the samples as MPEG-1/2 layer III. Returns false and fills error on failure.
    static bool writeMp3(const std::string& path, const std::vector<int16_t>& samples, int rate,
                         std::string& error);
    // Writes the samples as a RIFF/WAVE PCM file. Returns false and fills error on failure.
    static bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate,
                         std::string& error);
};

}  // namespace assetgen
