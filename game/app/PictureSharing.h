// Sharing a picture file: the photo album and mail, and the album's answer.
#pragma once

#include <string>

namespace clinic {

class PictureSharing {
public:
    // The settings-store key counting pictures the album confirmed; it names the next picture file.
    static constexpr const char* kPictureCounterKey = "CAKE_PICTURE";

    // Hands the PNG at the absolute `path` to the album; the answer comes later through
    // pictureDidSave. No-op without platform services.
    static void saveToAlbumWithFile(const std::string& path);
    // Opens a mail composer with the file at the absolute `path` attached.
    static void shareByEmailWithFile(const std::string& path);

    // The album's answer: non-zero when the picture was saved, which counts it (the counter goes up
    // by one and is flushed); 0 changes nothing. May be called on any thread: it touches only the
    // settings store.
    static void pictureDidSave(int saved);

    // The stored counter read into its sound range, 0 to INT_MAX (a damaged or edited store may
    // hold anything); it stops at INT_MAX rather than overflow.
    static int pictureCounter();
};

} // namespace clinic
