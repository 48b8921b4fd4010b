#pragma once
// Sound files made in memory for the audio tests: a PCM WAV tone and an MP3 stream of silent
// frames, both whole and playable.

#include <cmath>
#include <cstdint>
#include <string>

namespace engine {
namespace testing {

// A PCM WAV of a 440 Hz tone: mono, 16-bit, 22050 Hz.
inline std::string toneWav(double seconds) {
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = static_cast<std::uint32_t>(rate * seconds);
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
            8000 * std::sin(2 * M_PI * 440 * i / static_cast<double>(rate)))));
    return out;
}

// MPEG-2 layer III frames, 64 kbit/s, 22050 Hz, mono: 208 bytes each, behind an ID3v2 tag.
inline std::string silentMp3(int frames) {
    std::string out("ID3\x03\x00\x00\x00\x00\x00\x04TAGS", 14);
    for (int i = 0; i < frames; ++i)
        out += std::string("\xFF\xF3\x80\xC4", 4) + std::string(204, '\0');
    return out;
}

}  // namespace testing
}  // namespace engine
