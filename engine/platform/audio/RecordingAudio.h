// The silent audio backend: plays nothing, keeps the state a real backend would report
// (music playing or paused, volumes, effect ids) and, when recording, logs every command as a
// line such as "playBackgroundMusic game.mp3 loop" or "playEffect shui.mp3 -> 3". Queries
// (isBackgroundMusicPlaying, get…Volume) are not logged.
#pragma once

#include "engine/platform/audio/AudioEngine.h"

#include <vector>

namespace engine {

class RecordingAudio : public AudioEngine {
public:
    explicit RecordingAudio(bool record = true) : m_recording(record) {}

    // Every command since construction or the last clearCalls(), in order.
    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    void setRecording(bool record) { m_recording = record; }
    // The file of the last playBackgroundMusic, "" after stopBackgroundMusic.
    const std::string& currentMusic() const { return m_music; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override { return m_musicState == MusicState::Playing; }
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
    enum class MusicState { Stopped, Playing, Paused };
    void record(std::string line);

    std::vector<std::string> m_calls;
    std::string m_music;
    MusicState m_musicState = MusicState::Stopped;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned m_lastEffectId = 0;
    bool m_recording;
};

} // namespace engine
