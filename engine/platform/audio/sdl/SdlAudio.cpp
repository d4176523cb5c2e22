/*
 * Plays music and effects through SDL2_mixer once the constructor has opened a device; m_open
 * records that, and the methods that touch the mixer check it first. File names are resolved to
 * full paths, loaded on first use and kept in two maps that own the decoded data. Effects start on
 * whichever mixer channel is free, and m_channelEffect ties that channel to the id handed out,
 * which is how a later stop finds the sound. Volumes are stored even without a device, so the
 * getters still answer.
 */
#include "engine/platform/audio/sdl/SdlAudio.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"

#include <SDL.h>

#include <cmath>

#include <dlfcn.h>

namespace engine {
namespace {

int mixerVolume(float volume)
{
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

std::string resolve(const std::string& file)
{
    return FilePaths::instance()->fullPathForFilename(file);
}

// ALSA's library writes its own lines to stderr when there is no sound card (nine of them for a
// machine without one), before SDL can say so in one. Its error handler is set to one that drops
// them; what went wrong still reaches our line through SDL's error. The library is the one SDL
// loads itself; without it there is nothing to quiet.
extern "C" void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa()
{
    static bool done = false;
    if (done) return;
    // Set before the attempt, so a missing library is not looked for again by later instances.
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL); // kept loaded: SDL shares it
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&dropAlsaMessage);
}

} // namespace

SdlAudio::SdlAudio()
{
    // Must precede SDL_InitSubSystem, which may already make ALSA print.
    quietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("SdlAudio: no audio (%s); playing silently", SDL_GetError());
            return;
        }
        // Remembered so that only a subsystem started here is shut down here; one the host started
        // stays up.
        m_startedAudioSubsystem = true;
    }
    int decoders = Mix_Init(MIX_INIT_MP3);
    // Not fatal: the device is still opened, and WAV files need no MP3 decoder.
    if (!(decoders & MIX_INIT_MP3)) log("SdlAudio: no MP3 decoder (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("SdlAudio: cannot open the audio device (%s); playing silently", Mix_GetError());
        // Undone here because the destructor returns at once when m_open is false.
        Mix_Quit();
        if (m_startedAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_startedAudioSubsystem = false;
        return;
    }
    m_open = true;
    // Sized by the number of channels the mixer really allocated, which may be below kChannels; 0
    // marks a channel that has played nothing.
    m_channelEffect.assign(size_t(Mix_AllocateChannels(kChannels)), 0);
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    Mix_Volume(-1, mixerVolume(m_effectsVolume));
}

SdlAudio::~SdlAudio()
{
    if (!m_open) return;
    // Playback stops before the data it reads is freed, and the data goes before the mixer that
    // loaded it closes.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, music] : m_music) Mix_FreeMusic(music);
    for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    if (m_startedAudioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudio::loadMusic(const std::string& file)
{
    std::string path = resolve(file);
    if (path.empty()) {
        log("SdlAudio: music \"%s\" not found", file.c_str());
        return nullptr;
    }
    // Keyed by full path, so different names that resolve to one file share a single copy.
    if (auto found = m_music.find(path); found != m_music.end()) return found->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        log("SdlAudio: cannot load music %s (%s)", path.c_str(), Mix_GetError());
        FilePaths::instance()->noteUnreadableFile(file);
        return nullptr;
    }
    m_music.emplace(path, music);
    return music;
}

Mix_Chunk* SdlAudio::loadChunk(const std::string& file)
{
    std::string path = resolve(file);
    if (path.empty()) {
        log("SdlAudio: effect \"%s\" not found", file.c_str());
        return nullptr;
    }
    if (auto found = m_chunks.find(path); found != m_chunks.end()) return found->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("SdlAudio: cannot load effect %s (%s)", path.c_str(), Mix_GetError());
        FilePaths::instance()->noteUnreadableFile(file);
        return nullptr;
    }
    m_chunks.emplace(path, chunk);
    return chunk;
}

void SdlAudio::preloadBackgroundMusic(const std::string& file)
{
    if (m_open) loadMusic(file);
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    if (!m_open) return;
    Mix_Music* music = loadMusic(file);
    if (!music) return;
    // Reached only once the new track has loaded, so a missing or unreadable file leaves the
    // current music playing.
    Mix_HaltMusic();
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) log("SdlAudio: cannot play %s (%s)", file.c_str(), Mix_GetError());
}

void SdlAudio::stopBackgroundMusic()
{
    if (m_open) Mix_HaltMusic();
}

void SdlAudio::pauseBackgroundMusic()
{
    if (m_open) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic()
{
    if (m_open && Mix_PausedMusic()) Mix_ResumeMusic();
}

bool SdlAudio::isBackgroundMusicPlaying()
{
    // The mixer counts paused music as playing.
    return m_open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampVolume(volume);
    if (m_open) Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

void SdlAudio::preloadEffect(const std::string& file)
{
    if (m_open) loadChunk(file);
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop)
{
    if (!m_open) return 0;
    Mix_Chunk* chunk = loadChunk(file);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With every channel busy the mixer returns -1 and the new sound is dropped; none is cut off
    // for it. A channel beyond the table could not be tied to an id, so it is halted.
    if (channel < 0 || size_t(channel) >= m_channelEffect.size()) {
        log("SdlAudio: cannot play %s (%s)", file.c_str(), Mix_GetError());
        if (channel >= 0) Mix_HaltChannel(channel);
        return 0;
    }
    unsigned id = ++m_lastEffectId;
    // The counter wraps after 4294967295 to 0, which means "nothing plays", so the next id is then
    // 1.
    if (id == 0) id = ++m_lastEffectId;
    m_channelEffect[size_t(channel)] = id;
    return id;
}

// Starting a sound overwrites its channel's entry: if effect 5 ended on channel 2 and effect 9 now
// plays there, 5 is no longer found and gives -1, so stopping 5 cannot silence 9.
int SdlAudio::channelOf(unsigned id) const
{
    if (id == 0) return -1;
    for (size_t channel = 0; channel < m_channelEffect.size(); ++channel)
        if (m_channelEffect[channel] == id) return Mix_Playing(int(channel)) ? int(channel) : -1;
    return -1;
}

bool SdlAudio::isEffectPlaying(unsigned id) const
{
    return m_open && channelOf(id) >= 0;
}

void SdlAudio::stopEffect(unsigned id)
{
    if (!m_open) return;
    if (int channel = channelOf(id); channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::stopAllEffects()
{
    if (m_open) Mix_HaltChannel(-1);
}

void SdlAudio::setEffectsVolume(float volume)
{
    m_effectsVolume = clampVolume(volume);
    // Channel -1 addresses all channels; the level belongs to the channel, so effects started
    // later get it too.
    if (m_open) Mix_Volume(-1, mixerVolume(m_effectsVolume));
}

void SdlAudio::unloadEffect(const std::string& file)
{
    if (!m_open) return;
    auto found = m_chunks.find(resolve(file));
    if (found == m_chunks.end()) return;
    // One chunk may sound on several channels, so all are checked. A finished channel can still
    // report its last chunk; halting it changes nothing.
    for (size_t channel = 0; channel < m_channelEffect.size(); ++channel)
        if (Mix_GetChunk(int(channel)) == found->second) Mix_HaltChannel(int(channel));
    Mix_FreeChunk(found->second);
    m_chunks.erase(found);
}

} // namespace engine
