/*
 * Keeps the mute choice in the settings store and derives both volumes from it, so that a change
 * and a start-up take the same path through apply.
 */
#include "game/app/GameSound.h"

#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/AudioEngine.h"

namespace clinic {

namespace {
void (*g_listener)(bool) = nullptr;
}

bool GameSound::isMuted() { return engine::SettingsStore::instance()->getIntegerForKey(kSettingsKey, 0) != 0; }

void GameSound::apply()
{
    const bool muted = isMuted();
    engine::AudioEngine* audio = engine::AudioEngine::instance();
    audio->setBackgroundMusicVolume(muted ? 0.0f : kMusicVolume);
    audio->setEffectsVolume(muted ? 0.0f : 1.0f);
}

void GameSound::setMuted(bool muted)
{
    engine::SettingsStore* settings = engine::SettingsStore::instance();
    settings->setIntegerForKey(kSettingsKey, muted ? 1 : 0);
    settings->flush();
    // Comes after the store because apply reads the choice back through isMuted; the listener is
    // told last, with the volumes already set.
    apply();
    if (g_listener) g_listener(muted);
}

void GameSound::setListener(void (*listener)(bool)) { g_listener = listener; }

} // namespace clinic
