/*
 * Turns each audio command into state changes and one log line. The commands pass their text to
 * record(), and those that affect a query also update the music name, the music state or a volume.
 * That state changes whether or not recording is on, so switching the log off does not alter what
 * the queries return.
 */
#include "engine/platform/audio/RecordingAudio.h"

#include <cstdio>

namespace engine {
namespace {

std::string formatVolume(const char* command, float volume)
{
    char buffer[64];
    // %g drops trailing zeros, so 0.5 gives "setEffectsVolume 0.5" and 1 gives "setEffectsVolume
    // 1".
    snprintf(buffer, sizeof buffer, "%s %g", command, double(volume));
    return buffer;
}

} // namespace

void RecordingAudio::record(std::string line)
{
    if (m_recording) m_calls.push_back(std::move(line));
}

void RecordingAudio::preloadBackgroundMusic(const std::string& file)
{
    record("preloadBackgroundMusic " + file);
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    record("playBackgroundMusic " + file + (loop ? " loop" : " once"));
    m_music = file;
    m_musicState = MusicState::Playing;
}

void RecordingAudio::stopBackgroundMusic()
{
    record("stopBackgroundMusic");
    m_music.clear();
    m_musicState = MusicState::Stopped;
}

void RecordingAudio::pauseBackgroundMusic()
{
    record("pauseBackgroundMusic");
    // Stopped stays Stopped here, so a later resume cannot bring back music that was never
    // playing.
    if (m_musicState == MusicState::Playing) m_musicState = MusicState::Paused;
}

void RecordingAudio::resumeBackgroundMusic()
{
    record("resumeBackgroundMusic");
    if (m_musicState == MusicState::Paused) m_musicState = MusicState::Playing;
}

void RecordingAudio::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampVolume(volume);
    // The log shows the volume after clampVolume(), the same value the getter returns.
    record(formatVolume("setBackgroundMusicVolume", m_musicVolume));
}

void RecordingAudio::preloadEffect(const std::string& file)
{
    record("preloadEffect " + file);
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop)
{
    unsigned id = ++m_lastEffectId;
    // The counter wraps to 0 after the largest unsigned value; 0 is skipped, so it is never handed
    // out as an id.
    if (id == 0) id = ++m_lastEffectId;
    record("playEffect " + file + (loop ? " loop" : "") + " -> " + std::to_string(id));
    return id;
}

void RecordingAudio::stopEffect(unsigned id)
{
    record("stopEffect " + std::to_string(id));
}

void RecordingAudio::stopAllEffects()
{
    record("stopAllEffects");
}

void RecordingAudio::setEffectsVolume(float volume)
{
    m_effectsVolume = clampVolume(volume);
    record(formatVolume("setEffectsVolume", m_effectsVolume));
}

void RecordingAudio::unloadEffect(const std::string& file)
{
    record("unloadEffect " + file);
}

} // namespace engine
