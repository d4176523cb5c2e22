// A particle effect as written in a property-list description ("water.plist"): emitter kind,
// rates, lifetimes, motion, sizes, colours and spin, blend factors and the particle picture.
//
// Units: seconds, design units (per second for speeds, per second² for accelerations), degrees
// (angles; spin positive clockwise), colour components 0–1.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class EmitterMode { Gravity = 0, Radius = 1 };

// How live particles follow the node that emits them.
//   Free:     born at the emitter's world position, then independent of it (a moving emitter trails).
//   Relative: move with the emitter's parent but not with the emitter itself.
//   Grouped:  move with the emitter (the whole cloud is carried along).
enum class ParticlePositionType { Free = 0, Relative = 1, Grouped = 2 };

struct ParticleDescription {
    // Description value for a finish size that equals the start size.
    static constexpr float kStartSizeEqualToEndSize = -1;
    // Description value of `duration` for an emitter that never stops on its own.
    static constexpr float kDurationInfinity = -1;
    // Largest `maxParticles` accepted; descriptions asking for more are rejected as damaged.
    static constexpr int kMaxParticlesLimit = 10000;

    int maxParticles = 0;
    float duration = kDurationInfinity;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    EmitterMode mode = EmitterMode::Gravity;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius mode: particles circle the emitter while the radius goes from start to end.
    float startRadius = 0, startRadiusVar = 0;   // "maxRadius"
    float endRadius = 0, endRadiusVar = 0;       // "minRadius"
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    float startSize = 0, startSizeVar = 0;
    float endSize = 0, endSizeVar = 0;
    RgbaF startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    RgbaF endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;

    Vec2 sourcePosition;        // where the authoring tool had the emitter; not applied
    Vec2 sourcePositionVar;     // spread of birth positions around the emitter
    ParticlePositionType positionType = ParticlePositionType::Free;

    // Straight-alpha factors as written; see ParticleSystem for how they meet premultiplied pictures.
    BlendFunc blend{0x0302, 0x0303};   // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA

    std::string textureFileName;   // as written in the description
    std::string texturePath;       // resolved beside the description file; empty without a name
    bool hasEmbeddedImage = false; // "textureImageData" was present (not decoded)

    // Particles born per second: maxParticles / life (0 when life is not positive).
    float emissionRate = 0;

    // Parses the XML text of a description. `directory` is where the description lives (the
    // picture is looked up beside it; may be empty). Returns nothing for damaged input and, when
    // `error` is given, says why there (no log line; loaders log).
    static std::optional<ParticleDescription> parse(std::string_view xml, const std::string& directory,
                                                    std::string* error = nullptr);
};

} // namespace engine
