// libFuzzer target: PNG decoding takes any bytes; a decoded picture has the pixels its size says,
// premultiplied (no colour channel above alpha), and encodes again.
#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::Image image;
    if (!image.initWithPNGData(data, size, true)) return 0;
    if (image.getDataSize() != size_t(image.getWidth()) * size_t(image.getHeight()) * 4) abort();
    const uint8_t* p = image.getData();
    for (size_t i = 0; i < image.getDataSize(); i += 4)
        if (p[i] > p[i + 3] || p[i + 1] > p[i + 3] || p[i + 2] > p[i + 3]) abort();
    if (image.getWidth() <= 256 && image.getHeight() <= 256) {
        std::vector<uint8_t> png;
        if (!image.encodePNG(png, true)) abort();
    }
    return 0;
}
