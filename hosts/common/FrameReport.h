// The frame report (`--stats FILE`): where each frame's time goes and what it draws, one line a
// frame, then a summary per scene. Hosts make one, give it to the scene runner as its frame observer,
// and call frameDone() once the frame's GL work has finished (after the swap's glFinish).
//
// Columns, tab-separated: frame, scene (its id, or "(transition)"), input ms (everything on the game
// thread since the last frame: touch and key handlers, the scenes they build, the pictures those
// load), update ms, visit ms (building and flushing the draw calls), gpu ms (from the flush until
// GL is done), total ms (the four), draw calls, quads, blended and opaque fill in screens (pixels
// drawn ÷ window pixels), damaged screens (the window area that changed and was drawn again),
// texture MB.
//
// With replays on, the 30th frame of each scene is recorded as GL calls and issued again ten
// times as a bare GL loop; the summary puts that frame's time beside the replays' median.
#pragma once

#include "engine/core/SceneRunner.h"
#include "engine/render/Renderer.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace pocketclinic::host {

class FrameReport : public engine::FrameObserver {
public:
    // Writes to `path` (relative: from the current directory); windowPixels is the window's pixel
    // count (the unit of fill). The report is kept in memory and written whole by finish(), through
    // FilePaths::writeFile: a run killed or a disk full on the way leaves the file as it was (or
    // absent), never a part of a report. A path that is not a regular file (/dev/stdout) is written
    // straight, as a device can only be.
    FrameReport(std::string path, double windowPixels);
    ~FrameReport() override;
    FrameReport(const FrameReport&) = delete;
    FrameReport& operator=(const FrameReport&) = delete;

    // Checks that the file can be written (its folder exists and takes files) and turns on the
    // renderer's fill counting; false (and `error`) if it cannot.
    bool open(std::string* error);
    void setReplays(bool on) { m_replays = on; }

    // The host's wait for the next frame is over (a host that sleeps between frames calls it
    // after the sleep): from here until the frame starts is input time. Without it, input time
    // runs from the last frameDone().
    void betweenFramesStart() { m_between = Clock::now(); }

    void frameWillUpdate() override;
    void frameWillVisit() override;
    void frameDidVisit() override;
    // The frame's GL work is done: records the frame.
    void frameDone();

    // Writes the per-scene summary (frames, median and 99th percentile of each time, the largest
    // texture memory) and writes the file. Also run by the destructor. False, with a line on
    // stderr, when the report could not be written whole (a full disk): the run is then an error.
    bool finish();

    struct SceneSummary {
        size_t frames = 0;
        double medianTotal = 0, p99Total = 0, medianGpu = 0, p99Gpu = 0, medianCpu = 0, p99Cpu = 0;
        // The frame's work on the game thread: input, update and visit; and the screens damaged.
        double maxCpu = 0, medianDamaged = 0;
        double maxTextureMB = 0;
        // With replays: the recorded frame's engine time and the median of its bare-GL replays
        // (0 when the scene ran too few frames).
        double capturedFrame = 0, replay = 0;
    };
    // Per scene label, from the frames so far.
    std::map<std::string, SceneSummary> summary() const;

private:
    using Clock = std::chrono::steady_clock;
    struct Frame {
        double input, update, visit, gpu;
        double textureMB;
        double damaged;
    };

    bool writeToDevice() const;

    std::string m_path;
    std::string m_target; // m_path made absolute
    double m_windowPixels;
    bool m_open = false;
    bool m_toDevice = false;
    std::string m_text; // the report so far
    unsigned long m_frame = 0;
    bool m_inFrame = false;
    Clock::time_point m_between, m_start, m_visit, m_visited;
    std::map<std::string, std::vector<Frame>> m_frames;

    void replayCapture(const std::string& scene, double frameMs);
    static constexpr size_t kCaptureAt = 30;
    static constexpr int kReplays = 10;
    bool m_replays = false;
    bool m_failed = false;
    bool m_captureNext = false, m_capturing = false;
    engine::FrameCapture m_capture;
    std::map<std::string, std::pair<double, double>> m_replayed; // scene → (frame ms, replay ms)
};

} // namespace pocketclinic::host
