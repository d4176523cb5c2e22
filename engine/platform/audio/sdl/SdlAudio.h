// The desktop audio backend on SDL2_mixer: music through Mix_Music, effects as Mix_Chunk on
// mixer channels, .mp3 and .wav, files resolved through FilePaths.
#pragma once

#include "engine/platform/audio/AudioEngine.h"

#include <SDL_mixer.h>

#include <map>
#include <vector>

namespace engine {

class SdlAudio : public AudioEngine {
public:
    // Opens the default audio device, starting SDL's audio subsystem if it is not running. When
    // the device cannot be opened it logs a line and stays silent: commands do nothing, queries
    // report stopped music and the volumes last set, playEffect returns 0.
    SdlAudio();
    // Stops everything, frees what was loaded and closes the device (before SDL_Quit).
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool isOpen() const { return m_open; }
    // True while the effect `id` still sounds.
    bool isEffectPlaying(unsigned id) const;

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() override { return m_musicVolume; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() override { return m_effectsVolume; }
    void unloadEffect(const std::string& file) override;

    static constexpr int kChannels = 32;

private:
    Mix_Music* loadMusic(const std::string& file);
    Mix_Chunk* loadChunk(const std::string& file);
    // The channel playing effect `id`, or -1.
    int channelOf(unsigned id) const;

    bool m_open = false;
    bool m_startedAudioSubsystem = false;
    std::map<std::string, Mix_Music*> m_music;  // owned, by full path
    std::map<std::string, Mix_Chunk*> m_chunks; // owned, by full path
    // The effect id last started on each channel; a channel that has finished keeps it, so
    // channelOf() also checks that the channel still plays.
    std::vector<unsigned> m_channelEffect;
    unsigned m_lastEffectId = 0;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
};

} // namespace engine
