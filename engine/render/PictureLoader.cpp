/*
 * Decodes pictures on worker threads that share one queue. decode() starts the workers on its
 * first call, queues a weak reference and returns at once; a worker, or the thread that calls
 * wait(), then fills the picture in. The stage, guarded by the picture's own mutex, lets one
 * thread claim the decoding, and reaching Done publishes the results.
 */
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
    // A picture still queued is decoded right here rather than waiting its turn; if a worker has
    // it, this returns at once and the wait below blocks.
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
    // Runs without the lock, so isDone() can answer meanwhile; the Decoding stage keeps other
    // threads from starting too.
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
    std::condition_variable idle;
    // Weak: a picture its texture no longer waits for (finished on the game thread, or the
    // texture gone) is freed at once and never decoded here.
    std::deque<std::weak_ptr<DecodedPicture>> queue;
    int busy = 0; // workers decoding now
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
                next = queue.front().lock();
                queue.pop_front();
                if (!next) {
                    // A dropped last entry must signal too, or waitIdle() could sleep on with
                    // nothing left to wake it.
                    if (queue.empty() && busy == 0) idle.notify_all();
                    continue;
                }
                ++busy;
            }
            next->decodeIfQueued();
            // Let go before busy falls, so that waitIdle() does not return while this worker still
            // holds the picture.
            next.reset();
            std::lock_guard lock(mutex);
            if (--busy == 0 && queue.empty()) idle.notify_all();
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
        // Set under the lock so that a worker about to sleep cannot miss the wake-up. A decode
        // under way finishes before join() returns.
        m_state->stopping = true;
    }
    m_state->work.notify_all();
    for (std::thread& t : m_state->workers) t.join();
}

void PictureLoader::waitIdle()
{
    if (!m_state) return;
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [s = m_state.get()] { return s->queue.empty() && s->busy == 0; });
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
