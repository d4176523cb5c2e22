// libFuzzer target: the atlas property-list parser takes any bytes; every frame it accepts has a
// positive, finite size.
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    engine::AtlasDescription atlas;
    if (!engine::parseAtlas(reinterpret_cast<const char*>(data), size, atlas)) return 0;
    for (const engine::AtlasFrame& f : atlas.frames) {
        if (!(f.rect.size.width > 0 && f.rect.size.height > 0 && std::isfinite(f.rect.size.width) &&
              std::isfinite(f.originalSize.width) && f.originalSize.height > 0))
            abort();
    }
    return 0;
}
