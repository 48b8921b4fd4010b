#include "AudioWriter.h"

extern "C" {
#include <shine/layer3.h>  // the header lacks C++ guards
}

#include <algorithm>

#include "FileBytes.h"

namespace assetgen {

namespace {

// Appends the low bytes of v, lowest first, as RIFF needs on any host: 0x1234 in 2 bytes gives 34
// 12. bytes must not exceed 4, the width of v.
void le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 255));
}

// The bytes of the MPEG-2 layer III frame whose header starts at `h`, 0 when it is no such
// header. MPEG-1 (sample rates over 24 kHz) has twice the samples per frame.
size_t frameBytes(const unsigned char* h) {
    static const int kbps2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
    static const int kbps1[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                  112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return 0;
    const int version = (h[1] >> 3) & 3, rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || rateIndex == 3) return 0;
    const int kbps = (version == 3 ? kbps1 : kbps2)[h[2] >> 4];
    const int rate = rates[version][rateIndex];
    if (kbps == 0 || rate == 0) return 0;
    return static_cast<size_t>((version == 3 ? 144 : 72) * kbps * 1000 / rate + ((h[2] >> 1) & 1));
}

// shine's last frame stops where its bits end, short of the length its header gives, and
// decoders refuse such a frame: fill it up with zero bytes (ancillary data).
void padLastFrame(std::string& mp3) {
    size_t at = 0;
    while (at + 4 <= mp3.size()) {
        size_t n = frameBytes(reinterpret_cast<const unsigned char*>(mp3.data() + at));
        if (n == 0) return;
        if (at + n > mp3.size()) mp3.resize(at + n, '\0');
        at += n;
    }
}

}  // namespace

bool AudioWriter::writeMp3(const std::string& path, const std::vector<int16_t>& samples, int rate,
                           std::string& error) {
    // shine encodes in fixed point, so the same samples give the same bytes on every
    // architecture (a floating-point encoder rounds differently on ARM).
    if (shine_check_config(rate, kMp3Kbps) < 0) {
        error = path + ": no MP3 at " + std::to_string(rate) + " Hz";
        return false;
    }
    shine_config_t config;
    shine_set_config_mpeg_defaults(&config.mpeg);
    config.wave.channels = PCM_MONO;
    config.wave.samplerate = rate;
    config.mpeg.mode = MONO;
    config.mpeg.bitr = kMp3Kbps;
    shine_t encoder = shine_initialise(&config);
    if (!encoder) {
        error = path + ": the MP3 encoder cannot start";
        return false;
    }
    // The encoder takes whole frames; the last one is padded with silence.
    const size_t frame = static_cast<size_t>(shine_samples_per_pass(encoder));
    std::vector<int16_t> buffer(frame);
    std::string out;
    for (size_t at = 0; at < samples.size(); at += frame) {
        const size_t n = std::min(frame, samples.size() - at);
        std::fill(std::copy(samples.begin() + at, samples.begin() + at + n, buffer.begin()),
                  buffer.end(), int16_t(0));
        int16_t* channels[1] = {buffer.data()};
        int written = 0;
        unsigned char* bytes = shine_encode_buffer(encoder, channels, &written);
        out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(written));
    }
    int written = 0;
    unsigned char* bytes = shine_flush(encoder, &written);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(written));
    shine_close(encoder);
    padLastFrame(out);
    if (out.empty()) {
        error = path + ": the MP3 encoder gave no frames";
        return false;
    }
    return FileBytes::write(path, out, error);
}

bool AudioWriter::writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate,
                           std::string& error) {
    std::string out;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. With 100 samples it is 236, in a file of 244 bytes.
    le(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);  // PCM
    le(out, 1, 2);  // mono
    le(out, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // mono 16-bit.
    le(out, static_cast<uint32_t>(rate * 2), 4);
    le(out, 2, 2);
    le(out, 16, 2);
    out += "data";
    le(out, dataBytes, 4);
    // The cast keeps the two's complement bits of negative samples: -2 becomes FE FF.
    for (int16_t s : samples) le(out, static_cast<uint16_t>(s), 2);
    return FileBytes::write(path, out, error);
}

}  // namespace assetgen
