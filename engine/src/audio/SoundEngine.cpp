#include "engine/audio/SoundEngine.h"

#include "engine/assets/FileUtils.h"
#include "engine/audio/SilentSoundBackend.h"
#include "engine/audio/SoundLog.h"
#include "engine/base/Log.h"

namespace engine {

SoundEngine& SoundEngine::shared() {
    static SoundEngine instance;
    return instance;
}

SoundEngine::SoundEngine() : backend_(std::make_unique<SilentSoundBackend>()) {}

bool SoundEngine::exists(const std::string& file) {
    if (FileUtils::shared().isFileExist(file)) return true;
    // Once per name: games replay the same sounds many times.
    if (reportedMissing_.insert(file).second)
        log("SoundEngine: missing sound file '%s'; it stays silent", file.c_str());
    return false;
}

void SoundEngine::preloadEffect(const std::string& file) {
    SoundLog::record("preloadEffect", file);
    if (exists(file)) backend_->preloadEffect(file);
}

unsigned SoundEngine::playEffect(const std::string& file, bool loop) {
    unsigned id = nextId_++;
    SoundLog::record("playEffect", file, id, loop);
    if (exists(file)) {
        backend_->playEffect(id, file, loop);
        if (effectsPaused_) backend_->pauseAllEffects();
    }
    return id;
}

void SoundEngine::stopEffect(unsigned id) {
    SoundLog::record("stopEffect", "", id);
    backend_->stopEffect(id);
}

// No existence check is made, since a loaded sound can be dropped whether or not its file is still
// there.
void SoundEngine::unloadEffect(const std::string& file) {
    SoundLog::record("unloadEffect", file);
    backend_->unloadEffect(file);
}

void SoundEngine::stopAllEffects() {
    SoundLog::record("stopAllEffects");
    backend_->stopAllEffects();
}

void SoundEngine::pauseAllEffects() {
    SoundLog::record("pauseAllEffects");
    effectsPaused_ = true;
    backend_->pauseAllEffects();
}

void SoundEngine::resumeAllEffects() {
    SoundLog::record("resumeAllEffects");
    effectsPaused_ = false;
    backend_->resumeAllEffects();
}

void SoundEngine::preloadBackgroundMusic(const std::string& file) {
    SoundLog::record("preloadBackgroundMusic", file);
    if (exists(file)) backend_->preloadBackgroundMusic(file);
}

void SoundEngine::playBackgroundMusic(const std::string& file, bool loop) {
    SoundLog::record("playBackgroundMusic", file, 0, loop);
    if (exists(file)) {
        backend_->playBackgroundMusic(file, loop);
        if (musicPaused_) backend_->pauseBackgroundMusic();
    } else
        backend_->stopBackgroundMusic();
}

void SoundEngine::stopBackgroundMusic() {
    SoundLog::record("stopBackgroundMusic");
    backend_->stopBackgroundMusic();
}

void SoundEngine::pauseBackgroundMusic() {
    SoundLog::record("pauseBackgroundMusic");
    musicPaused_ = true;
    backend_->pauseBackgroundMusic();
}

void SoundEngine::resumeBackgroundMusic() {
    SoundLog::record("resumeBackgroundMusic");
    musicPaused_ = false;
    backend_->resumeBackgroundMusic();
}

bool SoundEngine::isBackgroundMusicPlaying() const {
    return backend_->isBackgroundMusicPlaying();
}

// Null selects the silent backend, so backend_ is set again when this returns. Sounds that were
// loaded or playing do not carry over to the new backend.
void SoundEngine::setBackend(std::unique_ptr<SoundBackend> backend) {
    // The old backend goes before the new one starts, so two never hold the device at once.
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentSoundBackend>();
}

// Null while a different kind of backend is in use. The pointer is valid only until the next
// setBackend or reset.
SilentSoundBackend* SoundEngine::silentBackend() const {
    return dynamic_cast<SilentSoundBackend*>(backend_.get());
}

void SoundEngine::reset() {
    setBackend(nullptr);
    nextId_ = 1;
    effectsPaused_ = false;
    musicPaused_ = false;
    reportedMissing_.clear();
}

}  // namespace engine
