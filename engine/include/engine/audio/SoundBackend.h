#pragma once
// What plays sound for the SoundEngine. The engine hands each backend the calls of the game,
// with effect ids that it has already assigned, and only for sound files that exist.
//
// Backends resolve asset names through FileUtils and never fail loudly: a sound that cannot be
// loaded or played is logged and skipped.

#include <string>

namespace engine {

class SoundBackend {
  public:
    virtual ~SoundBackend();

    // Loads an effect so that playing it starts at once.
    virtual void preloadEffect(const std::string& file) = 0;
    // Starts an effect (loading it first when needed) under the engine's id; loop repeats it
    // until stopped.
    virtual void playEffect(unsigned id, const std::string& file, bool loop) = 0;
    // Stops the effect started under id, if it still plays.
    virtual void stopEffect(unsigned id) = 0;
    // Stops every playing copy of the effect and frees it.
    virtual void unloadEffect(const std::string& file) = 0;
    // Stops every playing effect (they stay loaded).
    virtual void stopAllEffects() = 0;
    // Pauses every playing effect where it is.
    virtual void pauseAllEffects() = 0;
    // Resumes every paused effect from where it paused.
    virtual void resumeAllEffects() = 0;
    // Loads a music file so that playing it starts at once.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    // Starts a music file in place of any other; loop repeats it until stopped.
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    // Stops the music.
    virtual void stopBackgroundMusic() = 0;
    // Pauses the music where it is.
    virtual void pauseBackgroundMusic() = 0;
    // Resumes paused music from where it paused.
    virtual void resumeBackgroundMusic() = 0;
    // True while music plays (not stopped, not paused).
    virtual bool isBackgroundMusicPlaying() const = 0;
    // True while the effect started under id plays.
    virtual bool isEffectPlaying(unsigned id) const = 0;
};

}  // namespace engine
