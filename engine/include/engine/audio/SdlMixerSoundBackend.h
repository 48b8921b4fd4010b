#pragma once
// The backend of the desktop player: plays sound through SDL_mixer.
//
// Effects are chunks played on mixer channels (each engine id is tied to the channel it started
// on, so stopping an id never stops a later sound that reused the channel); music is one
// Mix_Music with pause and resume. The audio device is opened on the first preload or play. When
// it cannot be opened (no device, no driver) that is logged once and the backend stays silent;
// a file that cannot be decoded is logged once by name and skipped. An effect unloaded while it
// plays once is heard to its end and freed afterwards; a looping one stops at the unload.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/SoundBackend.h"

namespace engine {

class SdlMixerSoundBackend : public SoundBackend {
  public:
    SdlMixerSoundBackend();
    ~SdlMixerSoundBackend() override;

    void preloadEffect(const std::string& file) override;
    void playEffect(unsigned id, const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void unloadEffect(const std::string& file) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    bool isEffectPlaying(unsigned id) const override;

    // True once the audio device is open.
    bool isAudioOpen() const;
    // True when opening the device was tried and failed; the backend is silent from then on.
    bool hasFailed() const;
    // True when the effect is loaded as a chunk.
    bool isEffectLoaded(const std::string& file) const;
    // Effects unloaded while they played once, kept until they have finished (then freed).
    std::size_t retiringEffectCount();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
