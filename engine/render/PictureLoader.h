// Decodes picture files on worker threads, so that building a scene on the game thread costs a
// look at each file's header, not its decoding: a texture loading ahead
// (`make<Texture>(path, Texture::DecodeOnWorker{})`) is handed out at once with its size, and its
// pixels follow.
//
// Threads: decode() and the Picture's wait()/isDone() are called on the game thread; the work runs
// on two workers, which touch nothing but the file and the Picture they fill. Workers end with
// the process (what is queued then is dropped). The queue does not keep a picture alive: one
// that nothing waits for any more is dropped unread.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/TextureCoverage.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

// One file's decoded pixels, shared by the worker that fills it and the texture that waits.
class DecodedPicture {
public:
    explicit DecodedPicture(std::string path) : m_path(std::move(path)) {}
    const std::string& path() const { return m_path; }
    // Whether the worker is done (never blocks).
    bool isDone() const;
    // Blocks until the pixels are decoded (on this thread when no worker has started on them);
    // true when they are there.
    bool wait();
    // After wait(): the premultiplied pixels and where they show anything (may be null).
    Image& image() { return m_image; }
    std::shared_ptr<const TextureCoverage> takeCoverage() { return std::move(m_coverage); }
    // After wait(): no pixel with alpha < 255 (worked out on the worker, a scan of every pixel).
    bool isOpaque() const { return m_opaque; }

    // Decodes, unless another thread has started already; the workers call it.
    void decodeIfQueued();

private:
    enum class Stage { Queued, Decoding, Done };
    std::string m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_doneSignal;
    Stage m_stage = Stage::Queued;
    bool m_ok = false;
    bool m_opaque = false;
    // Written only by the thread that took the Queued stage, read only after Done: never locked.
    // Never retained nor autoreleased: it lives inside this object.
    Image m_image;
    std::shared_ptr<const TextureCoverage> m_coverage;
};

class PictureLoader {
public:
    static PictureLoader& shared();
    // Queues the file (an absolute path) for decoding; the result fills in later.
    std::shared_ptr<DecodedPicture> decode(const std::string& path);
    // Waits until no picture is queued or being decoded. Each holds its pixels as a counted
    // object until its texture has it, so a check that counts objects waits here first.
    void waitIdle();

    ~PictureLoader();

private:
    PictureLoader() = default;
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace engine
