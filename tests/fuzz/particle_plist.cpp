// libFuzzer target: the particle description parser takes any bytes, and whatever it accepts
// drives the simulation for a few uneven frames without faults.
#include "engine/scene/ParticleEmitter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view xml(reinterpret_cast<const char*>(data), size);
    auto description = engine::ParticleDescription::parse(xml, "fuzz");
    if (!description) return 0;
    engine::ParticleEmitter emitter(*description);
    for (float dt : {0.016f, 0.1f, 1.0f, 0.016f}) emitter.update(dt, engine::Vec2(1, 2));
    return 0;
}
