/*
 * Writes a run as it happens and holds the header and digest rules that the replay reads it back
 * with. The constructor puts the header first; events and checks then go through write and
 * writeLine. Checks form a chain, each carrying only the change from the last description that
 * parsed, so they must be written in frame order.
 */
#include "PlayerRecorder.h"

#include <cstdio>

#include "PlayerDivergence.h"
#include "PlayerHost.h"
#include "engine/base/Log.h"

PlayerRecorder::PlayerRecorder(const std::string& path, const Header& header, std::size_t soundMark)
    : file_(path, std::ios::trunc), soundMark_(soundMark) {
    if (!file_) {
        engine::log("player: cannot write %s; this run is not recorded", path.c_str());
        return;
    }
    writeLine(headerJson(header));
}

void PlayerRecorder::write(const PlayerEvent& event) {
    if (isOpen()) writeLine(event.toJson());
}

// Without indentation, and with line breaks inside strings escaped, a value takes exactly one
// line. The replace handler puts a substitute character for invalid UTF-8, where the default one
// would throw.
void PlayerRecorder::writeLine(const nlohmann::ordered_json& value) {
    file_ << value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    file_.flush();
}

void PlayerRecorder::writeCheck(long frame, const std::string& scene,
                                const std::string& description) {
    if (!isOpen()) return;
    PlayerEvent check;
    check.op = "check";
    check.frame = frame;
    check.scene = scene;
    check.digest = digest(description);
    nlohmann::json now = nlohmann::json::parse(description, nullptr, false);
    // A description that is not JSON still gets its digest, but no patch, and lastDescription_
    // stays as it was. The replay stops explaining differences from such a check on.
    check.explained = !now.is_discarded();
    if (check.explained) {
        // Before the first check lastDescription_ is null, so the first patch replaces the whole
        // document; the replay starts from null too.
        check.patch = nlohmann::json::diff(lastDescription_, now);
        lastDescription_ = std::move(now);
    }
    check.sounds = PlayerDivergence::soundsSince(soundMark_);
    write(check);
}

nlohmann::ordered_json PlayerRecorder::headerJson(const Header& h) {
    return {{"wheeloraRun", kVersion},
            {"seed", h.seed},
            {"width", h.width},
            {"height", h.height},
            {"videoSeconds", h.videoSeconds},
            {"frame", PlayerHost::kFrame}};
}

std::optional<PlayerRecorder::Header> PlayerRecorder::parseHeader(const nlohmann::json& v,
                                                                  std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Header> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Each key is looked for before it is read, since reading a missing key of a const value is
    // undefined, and its type is tested before get, which throws on a wrong one.
    if (!v.is_object() || !v.contains("wheeloraRun")) return fail("not a recorded run");
    if (!v["wheeloraRun"].is_number_integer() || v["wheeloraRun"].get<long long>() != kVersion)
        return fail("a recorded run of version " + v["wheeloraRun"].dump() +
                    "; this player reads version " + std::to_string(kVersion));
    auto isInt = [&](const char* k) { return v.contains(k) && v[k].is_number_integer(); };
    if (!(v.contains("seed") && v["seed"].is_number_unsigned()) || !isInt("width") ||
        !isInt("height") || !(v.contains("videoSeconds") && v["videoSeconds"].is_number()) ||
        !(v.contains("frame") && v["frame"].is_number()))
        return fail("the header lacks seed, width, height, videoSeconds or frame");
    // An exact comparison works here because the library writes a double with enough digits to
    // read the same value back.
    if (v["frame"].get<double>() != PlayerHost::kFrame)
        return fail("recorded with frames of " + v["frame"].dump() + " s");
    Header h;
    h.seed = v["seed"].get<std::uint64_t>();
    h.width = v["width"].get<int>();
    h.height = v["height"].get<int>();
    h.videoSeconds = v["videoSeconds"].get<double>();
    if (h.width <= 0 || h.height <= 0 || h.width > 8192 || h.height > 8192 || h.videoSeconds < 0)
        return fail("the header's surface size or video length is out of range");
    return h;
}

std::string PlayerRecorder::digest(const std::string& description) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // Taken as unsigned so that bytes from 0x80 up are not sign-extended into the upper bits of h;
    // the product wraps at 64 bits, as the hash intends.
    for (unsigned char c : description) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}
