/*
 * Forwards the engine's audio calls to the page, turning file names into full paths on the way.
 * Effect ids are chosen here and passed to the page, so playEffect has one to return without
 * waiting for an answer. The volumes are kept here too, while the music's playing state is asked
 * of the page.
 */
#include "hosts/web/WebAudio.h"

#include "engine/platform/FilePaths.h"
#include "hosts/web/WebBridge.h"

namespace pocketclinic::host {
namespace {

std::string pathOf(const std::string& file) { return engine::FilePaths::instance()->fullPathForFilename(file); }

} // namespace

// The path is a temporary that lives until the call returns, so the pointer must not be kept
// beyond it.
void WebAudio::preloadBackgroundMusic(const std::string& file) { pocket_web_audio_preload(pathOf(file).c_str()); }

void WebAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    pocket_web_audio_music(pathOf(file).c_str(), loop ? 1 : 0);
}

void WebAudio::stopBackgroundMusic() { pocket_web_audio_music_stop(); }
void WebAudio::pauseBackgroundMusic() { pocket_web_audio_music_pause(); }
void WebAudio::resumeBackgroundMusic() { pocket_web_audio_music_resume(); }
bool WebAudio::isBackgroundMusicPlaying() { return pocket_web_audio_music_playing() != 0; }

void WebAudio::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampVolume(volume);
    pocket_web_audio_music_volume(m_musicVolume);
}

void WebAudio::preloadEffect(const std::string& file) { pocket_web_audio_preload(pathOf(file).c_str()); }

unsigned WebAudio::playEffect(const std::string& file, bool loop)
{
    const std::string path = pathOf(file);
    // An unresolved file uses up no id; 0 means nothing was started, and stopEffect ignores it.
    if (path.empty()) return 0;
    const unsigned id = m_nextId++;
    // Unsigned wrap: after 4294967295 the counter becomes 0, so it restarts at 1.
    if (m_nextId == 0) m_nextId = 1;
    pocket_web_audio_effect(id, path.c_str(), loop ? 1 : 0);
    return id;
}

void WebAudio::stopEffect(unsigned id)
{
    if (id) pocket_web_audio_effect_stop(id);
}

void WebAudio::stopAllEffects() { pocket_web_audio_effects_stop(); }

void WebAudio::setEffectsVolume(float volume)
{
    m_effectsVolume = clampVolume(volume);
    pocket_web_audio_effects_volume(m_effectsVolume);
}

void WebAudio::unloadEffect(const std::string& file) { pocket_web_audio_unload(pathOf(file).c_str()); }

} // namespace pocketclinic::host
