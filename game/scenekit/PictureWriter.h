// Writes pictures as PNG files off the game's thread, so a photo does not stall the frame. A
// picture comes either as an image, or as a render texture drawn at the tap, whose pixels are
// read back a slice of rows a frame from the next frame on (the picture stays what the texture
// held when it was handed over). One worker thread encodes, a row at a time, and writes the files
// in the order they were handed over (two photos under one name never write at once). Each `done`
// runs on the engine thread, from the scheduler, in the first frame that finds its file complete
// or failed (and those before it delivered): no frame waits for the worker.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Image;
}

namespace clinic::kit {

class PhotoTarget;

class PictureWriter {
public:
    // Pixels read back in one frame: a 1080 × 1920 photo takes four frames.
    static constexpr int kPixelsPerFrame = 1080 * 480;

    // Retains `image` until the file is written; `done(saved)` runs on the engine thread.
    static void write(engine::Image* image, const std::string& path, bool withAlpha,
                      std::function<void(bool saved)> done);
    // Retains `target` until its pixels are read back; nothing may draw into it after this call.
    static void write(PhotoTarget* target, const std::string& path, bool withAlpha,
                      std::function<void(bool saved)> done);
    // Reads back what is left, waits until every handed-over file is written, then runs their
    // `done` callbacks here (for tests, and for a caller that must have the files at once).
    static void finishAll();
    // Frames run faster than time in the headless player, and a seeded run there must repeat frame
    // for frame: with `frames` > 0 each job is delivered exactly that many frames after its last
    // slice was read (waiting for the worker if it is still busy then). 0, the default, polls.
    static void setPacedDelivery(int frames);
    // Files handed over whose `done` has not run yet.
    static int pending();
};

} // namespace clinic::kit
