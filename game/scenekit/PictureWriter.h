// Writes pictures as PNG files off the game's thread, so a photo does not stall the frame: the
// caller reads the pixels back (GL work, on the engine thread) and hands the image over; one
// worker thread encodes and writes the files in the order they were handed over (two photos under
// one name never write at once). Each `done` runs on the engine thread, from the scheduler,
// kDeliveryFrames frames after its hand-over, once its file is complete or has failed: it waits
// there for a worker that is still busy, so a seeded run repeats frame for frame.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Image;
}

namespace clinic::kit {

class PictureWriter {
public:
    static constexpr int kDeliveryFrames = 3;

    // Retains `image` until the file is written; `done(saved)` runs on the engine thread.
    static void write(engine::Image* image, const std::string& path, bool withAlpha,
                      std::function<void(bool saved)> done);
    // Waits until every handed-over file is written, then runs their `done` callbacks here (for
    // tests, and for a caller that must have the files at once).
    static void finishAll();
    // Files handed over whose `done` has not run yet.
    static int pending();
};

} // namespace clinic::kit
