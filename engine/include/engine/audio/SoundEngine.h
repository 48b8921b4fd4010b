#pragma once
// The sound engine the game calls: effects (preload, play with an id, stop, unload) and one
// background music (play, stop, pause, resume, query).
//
// Every call is first recorded in the SoundLog, whatever the backend and whether or not the file
// exists, then handed to the backend (silent until a real one is set).
//
// Pausing holds: while the effects are paused (pauseAllEffects) an effect started plays paused,
// and while the music is paused (pauseBackgroundMusic) music started is paused at once; both go
// on at the matching resume. So a screen made while the app is in the background is not heard
// there, and is heard when the app returns. A sound file that is not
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
    // Pauses every playing effect where it is; effects started before resumeAllEffects start
    // paused.
    void pauseAllEffects();
    // Resumes the paused effects from where they paused; new effects play at once again.
    void resumeAllEffects();
    // True between pauseAllEffects and resumeAllEffects.
    bool areEffectsPaused() const { return effectsPaused_; }
    // Loads a music file ahead of playing it.
    void preloadBackgroundMusic(const std::string& file);
    // Plays a music file in place of the current one, once or looping.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    // Stops the music.
    void stopBackgroundMusic();
    // Pauses the music where it is; music started before resumeBackgroundMusic starts paused.
    void pauseBackgroundMusic();
    // Resumes paused music from where it paused; new music plays at once again.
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
    bool effectsPaused_ = false;
    bool musicPaused_ = false;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
