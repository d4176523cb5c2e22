#include "engine/platform/audio/AudioEngine.h"

#include "engine/platform/audio/RecordingAudio.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& installed()
{
    static std::unique_ptr<AudioEngine> backend;
    return backend;
}

AudioEngine* silent()
{
    static RecordingAudio* backend = new RecordingAudio(false);
    return backend;
}

} // namespace

AudioEngine* AudioEngine::instance()
{
    AudioEngine* backend = installed().get();
    return backend ? backend : silent();
}

void AudioEngine::install(std::unique_ptr<AudioEngine> backend)
{
    // The old backend goes first, so two devices are never open at once.
    installed().reset();
    installed() = std::move(backend);
}

} // namespace engine
