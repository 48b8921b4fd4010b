#pragma once
// The backend of tests and headless runs: plays nothing, but keeps the state a real backend would
// have, so that tests can ask which effects are loaded or playing and what the music does.
//
// It does not know how long a sound lasts: an effect counts as playing until it is stopped,
// unloaded or all effects are stopped (a paused one too), and music plays until stopped. The music
// position is measured on the engine clock (Clock::now()), so it advances only as frames run. Each
// file is checked once, as a real backend would decode it (SoundFileCheck): a damaged one is logged
// by name and skipped, as the real backend skips it.

#include <map>
#include <set>
#include <string>

#include "engine/audio/SoundBackend.h"

namespace engine {

class SilentSoundBackend : public SoundBackend {
  public:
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

    // True when the effect is loaded (preloaded or played, and not unloaded since).
    bool isEffectLoaded(const std::string& file) const { return loaded_.count(file) != 0; }
    // The effects loaded, sorted.
    const std::set<std::string>& loadedEffects() const { return loaded_; }
    // Number of effects playing now.
    std::size_t playingEffectCount() const { return playing_.size(); }
    // True when some playing effect is this file (paused ones included).
    bool isEffectFilePlaying(const std::string& file) const;
    // True when the effect playing under id is paused.
    bool isEffectPaused(unsigned id) const;
    // Number of effects playing now and not paused: what is heard.
    std::size_t audibleEffectCount() const;
    // The file of the effect playing under id; "" when none plays under it.
    std::string playingEffectFile(unsigned id) const;
    // True when the effect playing under id loops; false when none plays under it.
    bool isEffectLooping(unsigned id) const;

    // The music file last started ("" before any, and after a stop).
    const std::string& musicFile() const { return musicFile_; }
    // The music preloaded last ("" when none).
    const std::string& preloadedMusic() const { return preloadedMusic_; }
    // True when the current music was started to loop.
    bool isMusicLooping() const { return musicLoop_; }
    // True while music is paused (started, not stopped, paused and not yet resumed).
    bool isMusicPaused() const { return !musicFile_.empty() && paused_; }
    // Seconds of engine clock the current music has played, pauses left out; 0 without music.
    double musicPosition() const;

  private:
    // True when the file holds a whole sound; a damaged one is logged once (what: "effect" or
    // "music").
    bool isPlayable(const std::string& file, const char* what);

    struct Playing {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    std::map<std::string, bool> playable_;  // files checked so far
    std::set<std::string> loaded_;
    std::map<unsigned, Playing> playing_;
    std::string preloadedMusic_;
    std::string musicFile_;
    bool musicLoop_ = false;
    bool paused_ = false;
    double playedBeforePause_ = 0;  // music seconds before the current run
    double runStartedAt_ = 0;       // clock time at which the current run began
};

}  // namespace engine
