// The frame report: timings from the scene runner's phases and the host's finish, counts from the
// renderer, texture memory from the live textures.
#include "hosts/common/FrameReport.h"

#include "engine/platform/FileIO.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "hosts/common/SceneLabel.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pocketclinic::host {

namespace {

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Nearest-rank percentile of an unsorted list (copied).
double percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Rounds up, while an exact product keeps its own rank: for p = 50, 5 values give 3.499999, so
    // the 3rd, and 4 values give 2.999999, so the 2nd. The clamp keeps p = 0 on the first value.
    size_t rank = size_t(p / 100.0 * double(values.size()) + 0.999999);
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

engine::Renderer* renderer() { return engine::SceneRunner::instance()->getRenderer(); }

void append(std::string& text, const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so the count is capped at the
    // 1023 characters the buffer can hold.
    if (n > 0) text.append(line, std::min(size_t(n), sizeof line - 1));
}

} // namespace

// The pixel count is a divisor for the "screens" columns, so zero or less becomes 1 and those
// columns then hold plain pixels.
FrameReport::FrameReport(std::string path, double windowPixels)
    : m_path(std::move(path)), m_windowPixels(windowPixels > 0 ? windowPixels : 1)
{
}

FrameReport::~FrameReport() { finish(); }

bool FrameReport::open(std::string* error)
{
    std::error_code ec;
    // Made absolute now, because the file is written only in finish() and the working directory
    // may have changed by then. An empty path, or one that cannot be resolved, leaves m_target
    // empty and is refused below.
    m_target = m_path.empty() || m_path.front() == '/' ? m_path : std::filesystem::absolute(m_path, ec).string();
    struct stat info;
    const bool exists = !m_target.empty() && ::stat(m_target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        if (error) *error = "cannot write the frame report " + m_path + ": it is a folder";
        return false;
    }
    // Something that exists but is neither a folder nor a regular file, such as a pipe or a
    // terminal, is written in place, so its folder need not be writable.
    m_toDevice = exists && !S_ISREG(info.st_mode);
    std::string folder = std::filesystem::path(m_target).parent_path().string();
    if (m_target.empty() || (!m_toDevice && ::access(folder.empty() ? "/" : folder.c_str(), W_OK | X_OK) != 0)) {
        if (error) *error = "cannot write the frame report " + m_path + (m_target.empty() ? "" : ": " + std::string(std::strerror(errno)));
        return false;
    }
    m_open = true;
    m_text = "frame\tscene\tinput_ms\tupdate_ms\tvisit_ms\tgpu_ms\ttotal_ms\tdraw_calls\tquads\t"
             "blended_screens\topaque_screens\tdamaged_screens\ttexture_mb\n";
    m_between = Clock::now();
    // Needs the renderer to be set on the scene runner already; this is the one place here that
    // turns the counting on.
    if (engine::Renderer* r = renderer()) r->setFillCounting(true);
    return true;
}

// Starts a frame's timing; frameWillVisit(), frameDidVisit() and frameDone() must follow in that
// order, since each phase is the gap between two of their time stamps. A capture asked for by the
// previous frameDone() is set up before m_start, so its cost falls into input time, not update
// time.
void FrameReport::frameWillUpdate()
{
    if (m_captureNext && renderer()) {
        m_capture.steps.clear();
        renderer()->setCapture(&m_capture);
        m_capturing = true;
    }
    m_captureNext = false;
    m_start = Clock::now();
    m_inFrame = true;
}

void FrameReport::frameWillVisit() { m_visit = Clock::now(); }

void FrameReport::frameDidVisit()
{
    m_visited = Clock::now();
    // Recording stops here, but m_capturing stays set so that frameDone() knows there are steps to
    // replay.
    if (m_capturing && renderer()) renderer()->setCapture(nullptr);
}

void FrameReport::replayCapture(const std::string& scene, double frameMs)
{
    std::vector<double> times;
    for (int i = 0; i < kReplays; ++i) {
        const Clock::time_point start = Clock::now();
        renderer()->replay(m_capture);
        // GL calls may return before the drawing is done; waiting here makes each time cover the
        // whole replay. The median of the kReplays runs is kept, so one slow run does not decide
        // the result.
        glFinish();
        times.push_back(ms(Clock::now() - start));
    }
    m_replayed[scene] = {frameMs, percentile(times, 50)};
    m_capture.steps.clear();
}

void FrameReport::frameDone()
{
    if (!m_inFrame || !m_open) return;
    m_inFrame = false;
    // Taken before the report's own bookkeeping, which therefore counts towards the next frame's
    // input time, as m_between is set to this moment.
    const Clock::time_point done = Clock::now();
    const engine::FrameStats stats = renderer() ? renderer()->getFrameStats() : engine::FrameStats{};
    const std::string scene = sceneLabel(engine::SceneRunner::instance()->getRunningScene());
    const Frame frame{ms(m_start - m_between), ms(m_visit - m_start), ms(m_visited - m_visit), ms(done - m_visited),
                      double(engine::Texture::liveTextureBytes()) / (1024.0 * 1024.0),
                      stats.damagedPixels / m_windowPixels};
    m_between = done;
    std::vector<Frame>& frames = m_frames[scene];
    frames.push_back(frame);
    if (m_capturing) {
        m_capturing = false;
        // The compared frame time leaves input out: with input 4, update 2, visit 3 and gpu 5 ms,
        // the row's total is 14 but the replay is set against 10. The steps belong to the scene
        // running now, even if another one asked for the capture.
        if (!m_replayed.count(scene) && renderer()) replayCapture(scene, frame.update + frame.visit + frame.gpu);
        m_between = Clock::now(); // the replays are the report's own time
    }
    // The equality lets a scene ask once, on its kCaptureAt-th frame; the frame after that is the
    // one recorded.
    if (m_replays && frames.size() == kCaptureAt && !m_replayed.count(scene)) m_captureNext = true;
    append(m_text, "%lu\t%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%u\t%lu\t%.3f\t%.3f\t%.3f\t%.1f\n", m_frame++,
                 scene.c_str(), frame.input, frame.update, frame.visit, frame.gpu,
                 frame.input + frame.update + frame.visit + frame.gpu, stats.drawCalls, stats.quads,
                 stats.blendedPixels / m_windowPixels, stats.opaquePixels / m_windowPixels, frame.damaged, frame.textureMB);
}

std::map<std::string, FrameReport::SceneSummary> FrameReport::summary() const
{
    std::map<std::string, SceneSummary> out;
    for (const auto& [scene, frames] : m_frames) {
        // Each list gets its own percentile, so the medians need not add up: frames with cpu/gpu
        // of 1/9, 5/1 and 9/2 ms have medians 5 and 2, but a median total of 10.
        std::vector<double> total, gpu, cpu, damaged;
        SceneSummary s;
        for (const Frame& f : frames) {
            total.push_back(f.input + f.update + f.visit + f.gpu);
            gpu.push_back(f.gpu);
            cpu.push_back(f.input + f.update + f.visit);
            damaged.push_back(f.damaged);
            s.maxCpu = std::max(s.maxCpu, f.input + f.update + f.visit);
            s.maxTextureMB = std::max(s.maxTextureMB, f.textureMB);
        }
        s.frames = frames.size();
        s.medianTotal = percentile(total, 50);
        s.p99Total = percentile(total, 99);
        s.medianGpu = percentile(gpu, 50);
        s.p99Gpu = percentile(gpu, 99);
        s.medianCpu = percentile(cpu, 50);
        s.p99Cpu = percentile(cpu, 99);
        s.medianDamaged = percentile(damaged, 50);
        if (auto it = m_replayed.find(scene); it != m_replayed.end()) {
            s.capturedFrame = it->second.first;
            s.replay = it->second.second;
        }
        out[scene] = s;
    }
    return out;
}

bool FrameReport::finish()
{
    if (!m_open) return !m_failed;
    // Closed before writing, so a second call, such as the destructor's, writes nothing and just
    // returns the first result.
    m_open = false;
    m_text += "\n# scene\tframes\tmedian_ms\tp99_ms\tmedian_cpu_ms\tp99_cpu_ms\tmedian_gpu_ms\tp99_gpu_ms\t"
              "max_texture_mb\tcaptured_frame_ms\treplay_ms\tmax_cpu_ms\tmedian_damaged_screens\n";
    for (const auto& [scene, s] : summary())
        append(m_text, "# %s\t%zu\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.1f\t%.2f\t%.2f\t%.2f\t%.3f\n", scene.c_str(),
               s.frames, s.medianTotal, s.p99Total, s.medianCpu, s.p99Cpu, s.medianGpu, s.p99Gpu, s.maxTextureMB,
               s.capturedFrame, s.replay, s.maxCpu, s.medianDamaged);
    if (engine::Renderer* r = renderer()) r->setFillCounting(false);
    // Reset so that an old error is not reported as the cause, and copied right after the write,
    // before freeing the text can change it. If it is still 0, the message gives no reason.
    errno = 0;
    const bool written = m_toDevice ? writeToDevice() : engine::FilePaths::instance()->writeFile(m_target, m_text.data(), m_text.size());
    const int reason = errno;
    m_text.clear();
    m_text.shrink_to_fit();
    if (!written) {
        std::fprintf(stderr, "pocket-clinic: cannot write the frame report %s%s%s\n", m_path.c_str(), reason ? ": " : "",
                     reason ? std::strerror(reason) : "");
        m_failed = true;
    }
    return !m_failed;
}

// Opens without creating or truncating, and leaves errno describing the failure for finish() to
// print.
bool FrameReport::writeToDevice() const
{
    engine::FileIO& io = engine::FileIO::current();
    const int fd = io.open(m_target.c_str(), O_WRONLY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < m_text.size();) {
        const ssize_t n = io.write(fd, m_text.data() + done, m_text.size() - done);
        // A device may take only part of the text: if 4096 of 10000 bytes go through, the next
        // write starts at 4096 with 5904 left. A write interrupted by a signal is simply tried
        // again.
        if (n > 0) done += size_t(n);
        else if (n < 0 && errno == EINTR) continue;
        else {
            if (n == 0) errno = EIO; // a device that takes nothing would be asked for ever
            ok = false;
        }
    }
    // close() can overwrite errno, so the write's error is put back afterwards. A failed close
    // alone also counts as a failed report, with its own errno.
    const int saved = errno;
    const bool closed = io.close(fd) == 0;
    if (!ok) errno = saved;
    return ok && closed;
}

} // namespace pocketclinic::host
