#include "engine/audio/SilentSoundBackend.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/SoundFileCheck.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace engine {

// Good and bad verdicts are both stored, so a later call for the same path neither reads the file
// nor logs its problem again.
bool SilentSoundBackend::isPlayable(const std::string& file, const char* what) {
    // Keyed by the full path: the same name may lie in another asset folder later.
    const std::string path = FileUtils::shared().fullPathForFilename(file);
    auto known = playable_.find(path);
    if (known != playable_.end()) return known->second;
    std::string bytes, problem;
    if (path.empty() || !FileUtils::readWholeFile(path, bytes))
        problem = "cannot be read";
    else
        problem = SoundFileCheck::problem(bytes);
    if (!problem.empty())
        log("SilentSoundBackend: cannot load %s '%s': %s", what, file.c_str(), problem.c_str());
    return playable_[path] = problem.empty();
}

void SilentSoundBackend::preloadEffect(const std::string& file) {
    if (isPlayable(file, "effect")) loaded_.insert(file);
}

void SilentSoundBackend::playEffect(unsigned id, const std::string& file, bool loop) {
    if (!isPlayable(file, "effect")) return;
    loaded_.insert(file);
    playing_[id] = Playing{file, loop, false};
}

void SilentSoundBackend::stopEffect(unsigned id) {
    playing_.erase(id);
}

void SilentSoundBackend::unloadEffect(const std::string& file) {
    // erase returns the following element, so the loop can go on after removing one. Every id
    // playing this file is dropped.
    for (auto it = playing_.begin(); it != playing_.end();)
        it = it->second.file == file ? playing_.erase(it) : std::next(it);
    loaded_.erase(file);
}

void SilentSoundBackend::stopAllEffects() {
    playing_.clear();
}

void SilentSoundBackend::pauseAllEffects() {
    for (auto& entry : playing_) entry.second.paused = true;
}

void SilentSoundBackend::resumeAllEffects() {
    for (auto& entry : playing_) entry.second.paused = false;
}

bool SilentSoundBackend::isEffectPaused(unsigned id) const {
    auto it = playing_.find(id);
    return it != playing_.end() && it->second.paused;
}

std::size_t SilentSoundBackend::audibleEffectCount() const {
    std::size_t n = 0;
    for (const auto& entry : playing_)
        if (!entry.second.paused) ++n;
    return n;
}

bool SilentSoundBackend::isEffectPlaying(unsigned id) const {
    return playing_.count(id) != 0;
}

bool SilentSoundBackend::isEffectFilePlaying(const std::string& file) const {
    for (const auto& entry : playing_)
        if (entry.second.file == file) return true;
    return false;
}

// Gives an empty string when the id is not playing.
std::string SilentSoundBackend::playingEffectFile(unsigned id) const {
    auto it = playing_.find(id);
    return it == playing_.end() ? std::string() : it->second.file;
}

bool SilentSoundBackend::isEffectLooping(unsigned id) const {
    auto it = playing_.find(id);
    return it != playing_.end() && it->second.loop;
}

void SilentSoundBackend::preloadBackgroundMusic(const std::string& file) {
    if (isPlayable(file, "music")) preloadedMusic_ = file;
}

void SilentSoundBackend::playBackgroundMusic(const std::string& file, bool loop) {
    if (!isPlayable(file, "music")) {
        stopBackgroundMusic();  // a real backend stops the old music before it fails to load
        return;
    }
    // Starting music resets its position to 0, even when the same file was already playing.
    musicFile_ = file;
    musicLoop_ = loop;
    paused_ = false;
    playedBeforePause_ = 0;
    runStartedAt_ = Clock::now();
}

void SilentSoundBackend::stopBackgroundMusic() {
    musicFile_.clear();
    musicLoop_ = false;
    paused_ = false;
    playedBeforePause_ = 0;
}

void SilentSoundBackend::pauseBackgroundMusic() {
    // A second pause is ignored; otherwise the same stretch of time would be added twice.
    if (musicFile_.empty() || paused_) return;
    // Started at 10 and paused at 14, the music has gathered 4. Resumed at 20, it stands at 5 when
    // the clock shows 21.
    playedBeforePause_ += Clock::now() - runStartedAt_;
    paused_ = true;
}

void SilentSoundBackend::resumeBackgroundMusic() {
    if (musicFile_.empty() || !paused_) return;
    runStartedAt_ = Clock::now();
    paused_ = false;
}

bool SilentSoundBackend::isBackgroundMusicPlaying() const {
    return !musicFile_.empty() && !paused_;
}

double SilentSoundBackend::musicPosition() const {
    if (musicFile_.empty()) return 0;
    // While paused, runStartedAt_ belongs to a run already added to the sum, so the clock is left
    // out.
    if (paused_) return playedBeforePause_;
    return playedBeforePause_ + (Clock::now() - runStartedAt_);
}

}  // namespace engine
