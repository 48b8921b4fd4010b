/*
 * Plays effects and background music through SDL_mixer. The audio device is opened by the first
 * call that has to load or play something, and if that fails the backend stays silent. Effects are
 * decoded once per file name and started on numbered channels; two tables link each caller's id
 * with its channel, so a later stop reaches the right sound. Chunks unloaded while still heard
 * wait in a retiring list, which most effect calls sweep. Music is loaded per file and trimmed to
 * the current and the preloaded piece.
 */
#include "engine/audio/SdlMixerSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int kInitialChannels = 16;
// Growth doubles from the initial count, 16, 32, 64, 128, 256, and stops here; beyond that a new
// effect is skipped.
constexpr int kMaxChannels = 256;
}  // namespace

// Owns the loaded chunks and musics. A chunk is either in chunks or in retiring, not in both, so
// it is freed once.
struct SdlMixerSoundBackend::Impl {
    // Set by the first attempt to open the device, whatever its outcome; together with open it
    // tells "not tried yet" from "failed".
    bool tried = false;
    bool open = false;
    std::map<std::string, Mix_Chunk*> chunks;
    std::vector<Mix_Chunk*> retiring;    // unloaded while playing: freed once no channel plays them
    // Indexed by channel, as is channelLoops, so both are resized together; 0 means no id has used
    // the channel yet.
    std::vector<unsigned> channelOwner;  // the id last started on each channel
    std::vector<bool> channelLoops;      // whether that id was started to loop
    // An entry outlives its sound and goes when the channel is given to another effect, so being
    // listed here does not mean being heard.
    std::map<unsigned, int> channelOfId;
    std::map<std::string, Mix_Music*> musics;  // at most the current and the preloaded one
    std::string currentMusic;
    std::string preloadedMusic;
    std::set<std::string> reportedBad;  // "effect:name" or "music:name"

    ~Impl() {
        // Without an open device nothing was loaded, and a failed opening has already undone its
        // own initialisation.
        if (!open) return;
        // At process exit SDL may have been shut down already (SDL_Quit by the renderer); then
        // the device is gone and only the decoded sounds are left to free.
        bool deviceLive = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        if (deviceLive) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        for (auto& entry : chunks) Mix_FreeChunk(entry.second);
        for (Mix_Chunk* c : retiring) Mix_FreeChunk(c);
        for (auto& entry : musics) Mix_FreeMusic(entry.second);
        if (deviceLive) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        Mix_Quit();
    }

    bool ensureOpen() {
        if (tried) return open;
        // Set before the attempt, so a failure is remembered and later calls return at once
        // without trying the device or logging again.
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("SdlMixerSoundBackend: no audio (%s); sound stays silent", SDL_GetError());
            return false;
        }
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // WAV needs no decoder library
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("SdlMixerSoundBackend: cannot open the audio device (%s); sound stays silent",
                Mix_GetError());
            // Undoes the two initialisations above in reverse order, since the destructor skips
            // its cleanup when open is false.
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        int channels = Mix_AllocateChannels(kInitialChannels);
        channelOwner.assign(static_cast<std::size_t>(channels), 0);
        channelLoops.assign(static_cast<std::size_t>(channels), false);
        open = true;
        return true;
    }

    void reportBad(const std::string& file, const char* what) {
        // insert() reports whether the key was new, so each kind and name is logged once, though
        // loading is attempted again on every request.
        if (reportedBad.insert(std::string(what) + ":" + file).second)
            log("SdlMixerSoundBackend: cannot load %s '%s': %s", what, file.c_str(),
                Mix_GetError());
    }

    Mix_Chunk* chunk(const std::string& file) {
        auto it = chunks.find(file);
        if (it != chunks.end()) return it->second;
        std::string path = FileUtils::shared().fullPathForFilename(file);
        if (path.empty()) return nullptr;
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) {
            reportBad(file, "effect");
            return nullptr;
        }
        // Stored under the requested name, not the resolved path: a later request for this name
        // gets the same chunk without touching the file.
        chunks[file] = c;
        return c;
    }

    Mix_Music* musicFor(const std::string& file) {
        auto it = musics.find(file);
        if (it != musics.end()) return it->second;
        std::string path = FileUtils::shared().fullPathForFilename(file);
        if (path.empty()) return nullptr;
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            reportBad(file, "music");
            return nullptr;
        }
        musics[file] = m;
        return m;
    }

    // Frees the loaded musics that are neither playing nor preloaded.
    void dropUnusedMusic() {
        // The names decide what stays, so callers must update currentMusic and preloadedMusic
        // before calling this, and halt a piece before it loses its name.
        for (auto it = musics.begin(); it != musics.end();) {
            if (it->first == currentMusic || it->first == preloadedMusic) {
                ++it;
                continue;
            }
            Mix_FreeMusic(it->second);
            it = musics.erase(it);
        }
    }

    // True while some channel plays the chunk.
    bool isPlaying(Mix_Chunk* c) const {
        const int channels = static_cast<int>(channelOwner.size());
        // Mix_Playing also counts a paused channel, so a chunk paused halfway is kept and can be
        // resumed.
        for (int ch = 0; ch < channels; ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
        return false;
    }

    // Frees the unloaded chunks that have finished playing.
    void freeFinished() {
        if (!open) return;
        for (auto it = retiring.begin(); it != retiring.end();) {
            if (isPlaying(*it)) {
                ++it;
                continue;
            }
            Mix_FreeChunk(*it);
            it = retiring.erase(it);
        }
    }

    // A channel for a new effect; grows the channel count when every channel is busy.
    int freeChannel() {
        int channels = static_cast<int>(channelOwner.size());
        for (int ch = 0; ch < channels; ++ch)
            if (!Mix_Playing(ch)) return ch;
        if (channels >= kMaxChannels) return -1;
        int grown = Mix_AllocateChannels(std::min(channels * 2, kMaxChannels));
        channelOwner.resize(static_cast<std::size_t>(grown), 0);
        channelLoops.resize(static_cast<std::size_t>(grown), false);
        // The old count is the index of the first added channel: growing from 16 to 32 returns 16.
        // If SDL_mixer added none, the caller gets -1.
        return grown > channels ? channels : -1;
    }

    // Checks both directions, because the channel may since have passed to another id. The channel
    // argument is left unset for an unknown id, so use it only after true.
    bool owns(unsigned id, int& channel) const {
        auto it = channelOfId.find(id);
        if (it == channelOfId.end()) return false;
        channel = it->second;
        return channelOwner[static_cast<std::size_t>(channel)] == id;
    }
};

SdlMixerSoundBackend::SdlMixerSoundBackend() : impl_(std::make_unique<Impl>()) {}

SdlMixerSoundBackend::~SdlMixerSoundBackend() = default;

bool SdlMixerSoundBackend::isAudioOpen() const {
    return impl_->open;
}

bool SdlMixerSoundBackend::hasFailed() const {
    return impl_->tried && !impl_->open;
}

bool SdlMixerSoundBackend::isEffectLoaded(const std::string& file) const {
    return impl_->chunks.count(file) != 0;
}

std::size_t SdlMixerSoundBackend::retiringEffectCount() {
    // Sweeps first, so the count covers just the chunks that are still being heard; this is why
    // the method is not const.
    impl_->freeFinished();
    return impl_->retiring.size();
}

void SdlMixerSoundBackend::preloadEffect(const std::string& file) {
    impl_->freeFinished();
    if (impl_->ensureOpen()) impl_->chunk(file);
}

void SdlMixerSoundBackend::playEffect(unsigned id, const std::string& file, bool loop) {
    impl_->freeFinished();
    if (!impl_->ensureOpen()) return;
    Mix_Chunk* c = impl_->chunk(file);
    if (!c) return;
    int ch = impl_->freeChannel();
    if (ch < 0) {
        log("SdlMixerSoundBackend: no free channel for '%s'; effect skipped", file.c_str());
        return;
    }
    // For effects the last argument counts repeats after the first pass: 0 plays once and -1 loops
    // without end. The tables below change only once the channel has really started.
    if (Mix_PlayChannel(ch, c, loop ? -1 : 0) < 0) {
        log("SdlMixerSoundBackend: cannot play '%s': %s", file.c_str(), Mix_GetError());
        return;
    }
    // The channel's previous id can no longer be stopped through it.
    unsigned previous = impl_->channelOwner[static_cast<std::size_t>(ch)];
    if (previous != 0) impl_->channelOfId.erase(previous);
    impl_->channelOwner[static_cast<std::size_t>(ch)] = id;
    impl_->channelLoops[static_cast<std::size_t>(ch)] = loop;
    impl_->channelOfId[id] = ch;
}

void SdlMixerSoundBackend::stopEffect(unsigned id) {
    int ch;
    // An id that was never started, or whose channel has been reused, is ignored, so a late stop
    // cannot cut off someone else's sound.
    if (!impl_->open || !impl_->owns(id, ch)) return;
    Mix_HaltChannel(ch);
    impl_->freeFinished();
}

bool SdlMixerSoundBackend::isEffectPlaying(unsigned id) const {
    int ch;
    return impl_->open && impl_->owns(id, ch) && Mix_Playing(ch) != 0;
}

void SdlMixerSoundBackend::unloadEffect(const std::string& file) {
    impl_->freeFinished();
    auto it = impl_->chunks.find(file);
    if (it == impl_->chunks.end()) return;
    Mix_Chunk* c = it->second;
    // Taken out of the cache before its fate is decided, so playing this file again loads a fresh
    // chunk while the old one may still be sounding.
    impl_->chunks.erase(it);
    // A press's click is often unloaded by the screen it leaves while it is still heard: a copy
    // that plays once is left to finish and freed afterwards; a looping one would never end.
    const int channels = static_cast<int>(impl_->channelOwner.size());
    for (int ch = 0; ch < channels; ++ch)
        if (impl_->channelLoops[static_cast<std::size_t>(ch)] && Mix_Playing(ch) &&
            Mix_GetChunk(ch) == c)
            Mix_HaltChannel(ch);
    // Freeing a chunk in use would cut the sound short, so it waits in retiring until a later
    // sweep finds no channel playing it.
    if (impl_->open && impl_->isPlaying(c)) {
        impl_->retiring.push_back(c);
    } else {
        Mix_FreeChunk(c);
    }
}

void SdlMixerSoundBackend::pauseAllEffects() {
    if (impl_->open) Mix_Pause(-1);
}

void SdlMixerSoundBackend::resumeAllEffects() {
    if (impl_->open) Mix_Resume(-1);
}

void SdlMixerSoundBackend::stopAllEffects() {
    if (impl_->open) Mix_HaltChannel(-1);
    // With every channel halted, this sweep can free all the chunks that were waiting to finish.
    impl_->freeFinished();
}

void SdlMixerSoundBackend::preloadBackgroundMusic(const std::string& file) {
    if (!impl_->ensureOpen()) return;
    if (!impl_->musicFor(file)) return;
    // Recorded before the trim so the new piece survives it; the former preloaded piece is freed
    // unless it is the current one. A failed load returns earlier and keeps the former.
    impl_->preloadedMusic = file;
    impl_->dropUnusedMusic();
}

void SdlMixerSoundBackend::playBackgroundMusic(const std::string& file, bool loop) {
    if (!impl_->ensureOpen()) return;
    Mix_HaltMusic();
    // Cleared first, so if loading or starting fails no piece counts as current and the old one is
    // freed below. Replaying the same file still finds it loaded, as the trim comes last.
    impl_->currentMusic.clear();
    Mix_Music* m = impl_->musicFor(file);
    // Music counts passes, unlike effects: 1 plays once, -1 loops without end.
    if (m && Mix_PlayMusic(m, loop ? -1 : 1) == 0) {
        impl_->currentMusic = file;
    } else if (m) {
        log("SdlMixerSoundBackend: cannot play music '%s': %s", file.c_str(), Mix_GetError());
    }
    impl_->dropUnusedMusic();
}

void SdlMixerSoundBackend::stopBackgroundMusic() {
    if (!impl_->open) return;
    Mix_HaltMusic();
    // The piece stays loaded until the next preload or play trims the list, so starting it again
    // straight away needs no reading.
    impl_->currentMusic.clear();
}

void SdlMixerSoundBackend::pauseBackgroundMusic() {
    if (impl_->open) Mix_PauseMusic();
}

void SdlMixerSoundBackend::resumeBackgroundMusic() {
    if (impl_->open) Mix_ResumeMusic();
}

bool SdlMixerSoundBackend::isBackgroundMusicPlaying() const {
    // Paused music counts as not playing here, whereas isEffectPlaying still answers true for a
    // paused effect.
    return impl_->open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

}  // namespace engine
