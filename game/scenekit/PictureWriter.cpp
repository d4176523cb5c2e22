// The photo writer: read-back in slices on the engine thread, one worker thread encoding and
// writing, jobs in order.
#include "game/scenekit/PictureWriter.h"

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/Image.h"
#include "game/scenekit/PhotoTarget.h"

#if !defined(__EMSCRIPTEN__)
#include <spng.h>
#endif

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace clinic::kit {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The browser build has no threads: files are written at once, delivered in a later frame.
constexpr bool kWorkerThread = false;
#else
constexpr bool kWorkerThread = true;
#endif

struct Job {
    engine::Image* image = nullptr;   // retained, released on the engine thread
    PhotoTarget* target = nullptr;    // retained while its rows are read back (engine thread)
    int rowsRead = 0;                 // engine thread: of the target's rows, bottom up
    unsigned handedFrame = 0;         // the frame it came in: its rows are read from the next on
    unsigned readFrame = 0;           // the frame its last slice was read in (engine thread)
    bool bottomUp = false;            // the image's rows as GL reads them
    std::string path;
    bool withAlpha = false;
    std::function<void(bool)> done;   // engine thread only
    bool finished = false, saved = false;   // under the writer's mutex
};

#if !defined(__EMSCRIPTEN__)
struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

struct FreeDeleter {
    void operator()(void* p) const { free(p); }
};
struct PngBuffer {
    std::unique_ptr<uint8_t, FreeDeleter> data;
    size_t size = 0;
};

// Encodes a row at a time, so the only copy beside the pixels is one row and the file (kept in the
// encoder's own buffer, not copied again).
bool encodeRows(const engine::Image& image, bool bottomUp, bool withAlpha, PngBuffer& png)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0) return false;
    std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return false;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // One filter for every row and light deflate: most of an encoder's time goes in trying
    // filters and in deflate's search.
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 2);
    spng_ihdr header{};
    header.width = uint32_t(w);
    header.height = uint32_t(h);
    header.bit_depth = 8;
    header.color_type = withAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &header);
    int error = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    if (error != 0) {
        engine::log("picture writer: PNG encode failed (%s)", spng_strerror(error));
        return false;
    }
    std::vector<uint8_t> row(size_t(w) * (withAlpha ? 4 : 3));
    for (int y = 0; y < h; ++y) {
        image.pngRow(bottomUp ? h - 1 - y : y, withAlpha, row.data());
        error = spng_encode_row(ctx.get(), row.data(), row.size());
        if (error != 0 && error != SPNG_EOI) {
            engine::log("picture writer: PNG encode failed (%s)", spng_strerror(error));
            return false;
        }
    }
    void* buffer = spng_get_png_buffer(ctx.get(), &png.size, &error);
    if (!buffer) return false;
    png.data.reset(static_cast<uint8_t*>(buffer));
    return true;
}
#endif

bool saveJob(Job& job)
{
#if defined(__EMSCRIPTEN__)
    // The browser's encoder takes the whole picture.
    std::vector<uint8_t> encoded;
    if (job.bottomUp) job.image->flipVertically();
    if (!job.image->encodePNG(encoded, job.withAlpha, engine::Image::PngSpeed::Fast)) return false;
    const uint8_t* data = encoded.data();
    const size_t size = encoded.size();
#else
    PngBuffer png;
    if (!encodeRows(*job.image, job.bottomUp, job.withAlpha, png)) return false;
    const uint8_t* data = png.data.get();
    const size_t size = png.size;
#endif
    // Through the file seam's temporary file and rename: a full disk never leaves a truncated
    // picture. A relative path is taken from the current directory, as fopen would.
    std::error_code error;
    const std::string& path = job.path;
    const std::string absolute = path.empty() || path.front() == '/' ? path : std::filesystem::absolute(path, error).string();
    return engine::FilePaths::instance()->writeFile(absolute, data, size);
}

// The worker touches only the jobs' pixels and the file system; reference counts, callbacks, GL
// and the scheduler stay on the engine thread.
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
        job->readFrame = engine::SceneRunner::instance()->getTotalFrames();
        if (!job->target) encode(std::move(job));
        // Registered again on every hand-over: a fresh scene runner (tests) has a fresh scheduler.
        engine::SceneRunner::instance()->getScheduler()->scheduleFunction([this](float) { frame(); }, this);
    }

    // One frame: a slice of the oldest read-back, then every job complete at the front, in order.
    void frame()
    {
        const unsigned now = engine::SceneRunner::instance()->getTotalFrames();
        for (const std::shared_ptr<Job>& job : m_handed) {
            if (!job->target) continue;
            if (job->handedFrame != now) readBack(job, std::max(1, PictureWriter::kPixelsPerFrame / job->target->getPixelsWide()));
            break;
        }
        deliver(false, now);
    }

    void setPaced(int frames) { m_pacedFrames = std::max(0, frames); }

    void deliver(bool all, unsigned now = 0)
    {
        if (all)
            for (const std::shared_ptr<Job>& job : m_handed)
                if (job->target) readBack(job, INT_MAX);
        while (!m_handed.empty()) {
            std::shared_ptr<Job> job = m_handed.front();
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                if (!all && m_pacedFrames > 0) {
                    if (job->target || now - job->readFrame < unsigned(m_pacedFrames)) break;
                } else if (!job->finished && !all) {
                    break;
                }
                m_finished.wait(lock, [&job] { return job->finished; });
            }
            m_handed.pop_front();
            if (job->image) job->image->release();
            job->image = nullptr;
            if (job->done) job->done(job->saved);
        }
        if (m_handed.empty()) engine::SceneRunner::instance()->getScheduler()->unscheduleFunction(this);
    }

    int pending() const { return int(m_handed.size()); }

private:
    void encode(std::shared_ptr<Job> job)
    {
        if (!kWorkerThread) {
            job->saved = saveJob(*job);
            job->finished = true;
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_todo.push_back(std::move(job));
            if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_all();
    }

    // Reads up to `rows` more rows of the job's target; the last slice hands it to the encoder.
    void readBack(const std::shared_ptr<Job>& job, int rows)
    {
        PhotoTarget* target = job->target;
        const int w = target->getPixelsWide(), h = target->getPixelsHigh();
        bool failed = false;
        if (!job->image) {
            engine::RefPtr<engine::Image> image = engine::make<engine::Image>(w, h);
            if (image) {
                job->image = image.get();
                job->image->retain();
                job->image->setPremultiplied(true);
            }
            failed = !image;
        }
        if (!failed) {
            rows = std::min(rows, h - job->rowsRead);
            failed = !target->readRows(job->rowsRead, rows, job->image->getData());
            job->rowsRead += rows;
        }
        if (!failed && job->rowsRead < h) return;
        job->readFrame = engine::SceneRunner::instance()->getTotalFrames();
        job->target = nullptr;
        target->release();
        if (failed) {
            engine::log("picture writer: could not read the picture for %s", job->path.c_str());
            std::lock_guard<std::mutex> lock(m_mutex);
            job->finished = true;
            job->saved = false;
            return;
        }
        encode(job);
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_todo.empty(); });
            if (m_todo.empty()) return;
            std::shared_ptr<Job> job = std::move(m_todo.front());
            m_todo.pop_front();
            lock.unlock();
            const bool saved = saveJob(*job);
            lock.lock();
            job->saved = saved;
            job->finished = true;
            job.reset();   // under the lock: the engine thread holds the last reference
            m_finished.notify_all();
        }
    }

    std::deque<std::shared_ptr<Job>> m_handed;   // engine thread: waiting for delivery, in order
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::deque<std::shared_ptr<Job>> m_todo;     // under m_mutex: for the worker
    bool m_stopping = false;
    std::thread m_thread;
    int m_pacedFrames = 0;   // engine thread
};

Writer& writer()
{
    static Writer instance;
    return instance;
}

std::shared_ptr<Job> newJob(const std::string& path, bool withAlpha, std::function<void(bool)> done)
{
    auto job = std::make_shared<Job>();
    job->path = path;
    job->withAlpha = withAlpha;
    job->done = std::move(done);
    return job;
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
    std::shared_ptr<Job> job = newJob(path, withAlpha, std::move(done));
    job->image = image;
    writer().add(std::move(job));
}

void PictureWriter::write(PhotoTarget* target, const std::string& path, bool withAlpha,
                          std::function<void(bool saved)> done)
{
    if (!target) {
        if (done) done(false);
        return;
    }
    target->retain();
    // What the tap drew goes to GL now; it is done by the time the next frame reads it.
    target->submit();
    std::shared_ptr<Job> job = newJob(path, withAlpha, std::move(done));
    job->target = target;
    job->bottomUp = true;
    job->handedFrame = engine::SceneRunner::instance()->getTotalFrames();
    writer().add(std::move(job));
}

void PictureWriter::setPacedDelivery(int frames) { writer().setPaced(frames); }

void PictureWriter::finishAll() { writer().deliver(true); }

int PictureWriter::pending() { return writer().pending(); }

} // namespace clinic::kit
