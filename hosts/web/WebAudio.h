// Sound in the browser: Web Audio plays the game's mp3 and wav files (decoded by the browser),
// one music track and effects by id. The page suspends it while hidden.
#pragma once

#include "engine/platform/audio/AudioEngine.h"

namespace pocketclinic::host {

class WebAudio : public engine::AudioEngine {
public:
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

private:
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned m_nextId = 1;
};

} // namespace pocketclinic::host
