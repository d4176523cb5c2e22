// The photo writer: one worker thread, jobs in order.
#include "game/scenekit/PictureWriter.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Image.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace clinic::kit {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The browser build has no threads: files are written at once, delivered as late as elsewhere.
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

struct Job {
    engine::Image* image = nullptr;   // retained by write(), released on the engine thread
    std::string path;
    bool withAlpha = false;
    std::function<void(bool)> done;   // engine thread only
    int framesLeft = PictureWriter::kDeliveryFrames;   // engine thread only
    bool finished = false, saved = false;   // under the writer's mutex
};

// The worker touches only the jobs' pixels and the file system; reference counts, callbacks and the
// scheduler stay on the engine thread.
class Writer {
public:
    ~Writer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    void add(std::shared_ptr<Job> job)
    {
        m_handed.push_back(job);
        if (!kWorkerThread) {
            job->saved = job->image->saveToFile(job->path, job->withAlpha, engine::Image::PngSpeed::Fast);
            job->finished = true;
        } else {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_todo.push_back(std::move(job));
            if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
        // Registered again on every hand-over: a fresh scene runner (tests) has a fresh scheduler.
        engine::SceneRunner::instance()->getScheduler()->scheduleFunction([this](float) { frame(); }, this);
    }

    // One frame: the jobs whose time has come are waited for and delivered, in order.
    void frame()
    {
        for (const std::shared_ptr<Job>& job : m_handed) --job->framesLeft;
        deliver(false);
    }

    void deliver(bool all)
    {
        while (!m_handed.empty() && (all || m_handed.front()->framesLeft <= 0)) {
            std::shared_ptr<Job> job = m_handed.front();
            m_handed.pop_front();
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_finished.wait(lock, [&job] { return job->finished; });
            }
            job->image->release();
            job->image = nullptr;
            if (job->done) job->done(job->saved);
        }
        if (m_handed.empty()) engine::SceneRunner::instance()->getScheduler()->unscheduleFunction(this);
    }

    int pending() const { return int(m_handed.size()); }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_todo.empty(); });
            if (m_todo.empty()) return;
            std::shared_ptr<Job> job = std::move(m_todo.front());
            m_todo.pop_front();
            lock.unlock();
            const bool saved = job->image->saveToFile(job->path, job->withAlpha, engine::Image::PngSpeed::Fast);
            lock.lock();
            job->saved = saved;
            job->finished = true;
            m_finished.notify_all();
        }
    }

    std::deque<std::shared_ptr<Job>> m_handed;   // engine thread: waiting for delivery, in order
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<std::shared_ptr<Job>> m_todo;     // under m_mutex: for the worker
    bool m_stopping = false;
    std::thread m_thread;
};

Writer& writer()
{
    static Writer instance;
    return instance;
}

} // namespace

void PictureWriter::write(engine::Image* image, const std::string& path, bool withAlpha,
                          std::function<void(bool saved)> done)
{
    if (!image) {
        if (done) done(false);
        return;
    }
    image->retain();
    auto job = std::make_shared<Job>();
    job->image = image;
    job->path = path;
    job->withAlpha = withAlpha;
    job->done = std::move(done);
    writer().add(std::move(job));
}

void PictureWriter::finishAll() { writer().deliver(true); }

int PictureWriter::pending() { return writer().pending(); }

} // namespace clinic::kit
