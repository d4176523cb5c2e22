// The desktop's photo album: a "Pocket Clinic" folder in the user's pictures directory.
#pragma once

#include <string>

namespace pocketclinic::host {

// The user's pictures directory: XDG_PICTURES_DIR as xdg-user-dir reports it, or ~/Pictures
// when that is not set (xdg-user-dir then answers the home directory itself).
std::string userPicturesDirectory();

// The album folder: <pictures>/Pocket Clinic.
std::string albumDirectory();

// Copies the picture at `source` into `albumDir` (created if needed) under a name of its own that
// no earlier picture has ("Pocket Clinic 1.png", "Pocket Clinic 2.png", ...); album pictures are
// never overwritten. Returns the new file's path, or "" with `error` set.
std::string copyIntoAlbum(const std::string& source, const std::string& albumDir, std::string* error);

} // namespace pocketclinic::host
