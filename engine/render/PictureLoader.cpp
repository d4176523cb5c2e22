#include "engine/render/PictureLoader.h"

#include <deque>
#include <thread>
#include <vector>

namespace engine {

bool DecodedPicture::isDone() const
{
    std::lock_guard lock(m_mutex);
    return m_stage == Stage::Done;
}

bool DecodedPicture::wait()
{
    decodeIfQueued();
    std::unique_lock lock(m_mutex);
    m_doneSignal.wait(lock, [this] { return m_stage == Stage::Done; });
    return m_ok;
}

void DecodedPicture::decodeIfQueued()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stage != Stage::Queued) return;
        m_stage = Stage::Decoding;
    }
    const bool ok = m_image.init(m_path, true);
    std::shared_ptr<const TextureCoverage> coverage;
    if (ok) coverage = TextureCoverage::build(m_image.getData(), m_image.getWidth(), m_image.getHeight());
    const bool opaque = ok && m_image.isOpaque();
    std::lock_guard lock(m_mutex);
    m_opaque = opaque;
    m_coverage = std::move(coverage);
    m_ok = ok;
    m_stage = Stage::Done;
    m_doneSignal.notify_all();
}

struct PictureLoader::State {
    static constexpr int kWorkers = 2;
    std::mutex mutex;
    std::condition_variable work;
    std::deque<std::shared_ptr<DecodedPicture>> queue;
    bool stopping = false;
    std::vector<std::thread> workers;

    void run()
    {
        for (;;) {
            std::shared_ptr<DecodedPicture> next;
            {
                std::unique_lock lock(mutex);
                work.wait(lock, [this] { return stopping || !queue.empty(); });
                if (stopping) return;
                next = std::move(queue.front());
                queue.pop_front();
            }
            next->decodeIfQueued();
        }
    }
};

PictureLoader& PictureLoader::shared()
{
    static PictureLoader loader;
    return loader;
}

PictureLoader::~PictureLoader()
{
    if (!m_state) return;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->work.notify_all();
    for (std::thread& t : m_state->workers) t.join();
}

std::shared_ptr<DecodedPicture> PictureLoader::decode(const std::string& path)
{
    if (!m_state) {
        m_state = std::make_unique<State>();
        for (int i = 0; i < State::kWorkers; ++i) m_state->workers.emplace_back([s = m_state.get()] { s->run(); });
    }
    auto picture = std::make_shared<DecodedPicture>(path);
    {
        std::lock_guard lock(m_state->mutex);
        m_state->queue.push_back(picture);
    }
    m_state->work.notify_one();
    return picture;
}

} // namespace engine
