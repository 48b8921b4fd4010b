#include "PlayerLog.h"

#include <cstdio>

#include "engine/base/Log.h"

PlayerLog::PlayerLog(const std::string& path) : file_(path, std::ios::trunc) {
    if (!file_) {
        std::fprintf(stderr, "wheelora-player: cannot write %s; the log goes here\n", path.c_str());
        return;
    }
    engine::Log::take();  // what came before is on the terminal already
    engine::Log::setEcho(false);
}

PlayerLog::~PlayerLog() {
    drain();
    if (file_.is_open()) engine::Log::setEcho(true);
}

void PlayerLog::drain() {
    if (!file_.is_open()) return;
    for (const std::string& line : engine::Log::take()) {
        file_ << line << '\n';
        if (isForThePlayer(line)) std::fprintf(stderr, "%s\n", line.c_str());
    }
    file_.flush();
}

bool PlayerLog::isForThePlayer(const std::string& line) {
    // The wordings the engine, the game and the player use for a failure; "jni:此函数不存在" and
    // "jni:此方法不存在" are the game's lines for a host method that is missing.
    static const char* const kProblems[] = {
        "cannot",  "not found", "sound is off", "no frame", "failed",  "missing", "invalid",
        "refused", "ignored",   "skipped",      "bad ",     "unknown", "not a ",  "不存在"};
    for (const char* p : kProblems)
        if (line.find(p) != std::string::npos) return true;
    return false;
}
