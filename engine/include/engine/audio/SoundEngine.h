#pragma once
// The sound engine the game calls: effects (preload, play with an id, stop, unload) and one
// background music (play, stop, pause, resume, query).
//
// Every call is first recorded in the SoundLog, whatever the backend and whether or not the file
// exists, then handed to the backend (silent until a real one is set). A sound file that is not
// in the assets is logged once by name and not handed on: its effects never play, and music
// asked for it stops the music that was playing. Effect ids increase from 1, one per playEffect
// call, including calls whose file is missing, and are never reused.

#include <memory>
#include <set>
#include <string>

#include "engine/audio/SoundBackend.h"

namespace engine {

class SilentSoundBackend;

class SoundEngine {
  public:
    // The one instance, shared by the whole engine.
    static SoundEngine& shared();

    // Loads an effect ahead of its first play.
    void preloadEffect(const std::string& file);
    // Plays an effect, once or looping until stopped.
    // Returns the id of this play (1, 2, 3, ...), also when the file is missing.
    unsigned playEffect(const std::string& file, bool loop = false);
    // Stops the effect played under id; nothing happens when it has ended or never was.
    void stopEffect(unsigned id);
    // Stops and frees an effect.
    void unloadEffect(const std::string& file);
    // Stops every playing effect.
    void stopAllEffects();
    // Loads a music file ahead of playing it.
    void preloadBackgroundMusic(const std::string& file);
    // Plays a music file in place of the current one, once or looping.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // Stops the music.
    void stopBackgroundMusic();
    // Pauses the music where it is (nothing when none plays).
    void pauseBackgroundMusic();
    // Resumes paused music from where it paused.
    void resumeBackgroundMusic();
    // True while music plays (started, not stopped, not paused).
    bool isBackgroundMusicPlaying() const;

    // Replaces the backend; null puts back a silent one. The old backend is destroyed (which
    // stops its sounds).
    void setBackend(std::unique_ptr<SoundBackend> backend);
    // The backend in use.
    SoundBackend& backend() const { return *backend_; }
    // The backend when it is the silent one, else null (tests query its state).
    SilentSoundBackend* silentBackend() const;
    // A fresh silent backend, ids from 1 again, missing files forgotten (tests). The SoundLog is
    // left alone.
    void reset();

  private:
    SoundEngine();
    // True when the file is an asset; logs a missing one once.
    bool exists(const std::string& file);

    std::unique_ptr<SoundBackend> backend_;
    unsigned nextId_ = 1;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
