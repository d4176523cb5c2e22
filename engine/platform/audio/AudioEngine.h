// The audio module: one background music track and any number of sound effects, behind an
// interface whose backend the host installs (SDL2_mixer on the desktop, silence elsewhere).
// Called from the engine's thread only.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // The installed backend, or a silent one (a non-recording RecordingAudio) when none is.
    // Never null; valid until the next install().
    static AudioEngine* instance();
    // Installs `backend`, which the accessor owns from now on; the previous one is destroyed.
    // Null goes back to the silent backend. A host uninstalls before it shuts its audio down.
    static void install(std::unique_ptr<AudioEngine> backend);

    // Files are names under the resource search paths (FilePaths) or absolute paths; .mp3 and .wav.

    // Background music: one track at a time; playing another replaces it.
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    // Continues paused music; does nothing when the music is not paused.
    virtual void resumeBackgroundMusic() = 0;
    // True while music plays (not when it is paused, stopped or over).
    virtual bool isBackgroundMusicPlaying() = 0;
    // 0 (silent) to 1 (full); values outside are clamped.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() = 0;

    // Effects: each play returns a new id (never 0) for stopEffect; 0 means nothing plays.
    // An id whose sound has ended refers to nothing; stopping it does nothing.
    virtual void preloadEffect(const std::string& file) = 0;
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // 0 to 1, for every effect, playing or to come; clamped.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() = 0;
    // Stops the effect's sounds and frees its decoded data; a later play loads it again.
    virtual void unloadEffect(const std::string& file) = 0;

protected:
    // [0, 1]; NaN counts as 0.
    static float clampVolume(float volume) { return volume >= 0 ? (volume <= 1 ? volume : 1) : 0; }
};

} // namespace engine
