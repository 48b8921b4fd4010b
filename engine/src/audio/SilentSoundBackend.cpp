#include "engine/audio/SilentSoundBackend.h"

#include "engine/base/Clock.h"

namespace engine {

void SilentSoundBackend::preloadEffect(const std::string& file) {
    loaded_.insert(file);
}

void SilentSoundBackend::playEffect(unsigned id, const std::string& file, bool loop) {
    loaded_.insert(file);
    playing_[id] = Playing{file, loop};
}

void SilentSoundBackend::stopEffect(unsigned id) {
    playing_.erase(id);
}

void SilentSoundBackend::unloadEffect(const std::string& file) {
    for (auto it = playing_.begin(); it != playing_.end();)
        it = it->second.file == file ? playing_.erase(it) : std::next(it);
    loaded_.erase(file);
}

void SilentSoundBackend::stopAllEffects() {
    playing_.clear();
}

bool SilentSoundBackend::isEffectPlaying(unsigned id) const {
    return playing_.count(id) != 0;
}

bool SilentSoundBackend::isEffectFilePlaying(const std::string& file) const {
    for (const auto& entry : playing_)
        if (entry.second.file == file) return true;
    return false;
}

std::string SilentSoundBackend::playingEffectFile(unsigned id) const {
    auto it = playing_.find(id);
    return it == playing_.end() ? std::string() : it->second.file;
}

bool SilentSoundBackend::isEffectLooping(unsigned id) const {
    auto it = playing_.find(id);
    return it != playing_.end() && it->second.loop;
}

void SilentSoundBackend::preloadBackgroundMusic(const std::string& file) {
    preloadedMusic_ = file;
}

void SilentSoundBackend::playBackgroundMusic(const std::string& file, bool loop) {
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
    if (musicFile_.empty() || paused_) return;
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
    if (paused_) return playedBeforePause_;
    return playedBeforePause_ + (Clock::now() - runStartedAt_);
}

}  // namespace engine
