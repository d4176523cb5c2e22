// The desktop's photo album: a "Pocket Clinic" folder in the user's pictures directory.
#pragma once

#include <string>

namespace pocketclinic::host {

// The user's pictures directory: XDG_PICTURES_DIR as xdg-user-dir reports it, or ~/Pictures
// when that is not set (xdg-user-dir then answers the home directory itself); "" when there is no
// home directory either.
std::string userPicturesDirectory();

// The album folder: <pictures>/Pocket Clinic, or "" without a pictures directory.
std::string albumDirectory();

// Moves the picture at `source` into `albumDir` (created if needed) under a name of its own that
// no earlier picture has ("Pocket Clinic 1.png", "Pocket Clinic 2.png", ...); album pictures are
// never overwritten. The copy is written durably through FilePaths::writeNewFile (whole or not
// at all, whatever fails or kills the process), and only then is `source` removed: each photo is
// kept once. Returns the new file's path, or "" with `error` set and `source` kept.
std::string copyIntoAlbum(const std::string& source, const std::string& albumDir, std::string* error);

} // namespace pocketclinic::host
