/*
 * Builds a complete sound file in memory, as MP3 through LAME or as WAV by hand, and hands the
 * bytes to FileBytes only when they are complete. An encoding error therefore returns before
 * anything is written.
 */
#include "AudioWriter.h"

#include <lame/lame.h>

#include <algorithm>

#include "FileBytes.h"

namespace assetgen {

namespace {

// Appends the low bytes of v, lowest first, as RIFF needs on any host: 0x1234 in 2 bytes gives 34
// 12. bytes must not exceed 4, the width of v.
void le(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 255));
}

}  // namespace

bool AudioWriter::writeMp3(const std::string& path, const std::vector<int16_t>& samples, int rate,
                           std::string& error) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        error = path + ": lame cannot start";
        return false;
    }
    lame_set_in_samplerate(gf, rate);
    // Set explicitly, as LAME may otherwise pick another output rate to suit the bit rate and
    // resample.
    lame_set_out_samplerate(gf, rate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, 64);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 0);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        error = path + ": lame refuses the settings";
        return false;
    }
    std::string out;
    // LAME's worst case is 1.25 bytes per sample plus 7200. The buffer is reused, so each call's
    // output must be appended before the next call.
    std::vector<unsigned char> buf(samples.size() * 5 / 4 + 7200 + 16384);
    const size_t chunk = 8192;
    for (size_t at = 0; at < samples.size(); at += chunk) {
        int n = static_cast<int>(std::min(chunk, samples.size() - at));
        std::vector<short> mono(samples.begin() + at, samples.begin() + at + n);
        int got = lame_encode_buffer(gf, mono.data(), mono.data(), n, buf.data(),
                                     static_cast<int>(buf.size()));
        if (got < 0) {
            lame_close(gf);
            error = path + ": lame failed (" + std::to_string(got) + ")";
            return false;
        }
        out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(got));
    }
    // LAME holds back samples until a frame is full; the flush brings out the rest and must come
    // before the close.
    int got = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (got > 0) out.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(got));
    lame_close(gf);
    if (out.empty()) {
        error = path + ": lame gave no frames";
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
