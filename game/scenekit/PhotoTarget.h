// The render texture a photo is drawn into at the tap, read back a slice of rows at a time in the
// frames after it, so no one frame waits for the whole window's pixels.
#pragma once

#include "engine/render/RenderTexture.h"

#include <cstdint>

namespace clinic::kit {

class PhotoTarget : public engine::RenderTexture {
public:
    // Copies `rows` rows from row `y` up (GL's order: row 0 is the bottom one) into `out`, which
    // holds the whole picture bottom-up, 4 bytes a pixel. After a context loss the preserved copy
    // is read instead; false when there is none or GL refuses.
    bool readRows(int y, int rows, uint8_t* out);
    // Sends what was drawn into it to GL at once, so the GPU works on it before the first read.
    void submit();
};

} // namespace clinic::kit
