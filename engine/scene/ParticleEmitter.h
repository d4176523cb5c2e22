// The particle simulation behind ParticleSystem: births, motion, colour, size and spin over time.
// Plain data and arithmetic, no drawing; time comes in as the frame's dt. Randomness is the C
// library's rand(), so a seeded run repeats exactly.
#pragma once

#include "engine/scene/ParticleDescription.h"

#include <vector>

namespace engine {

struct Particle {
    Vec2 pos;           // offset from the emitter origin at birth (design units)
    Vec2 birthPoint;    // where the emitter was at birth, in the space the position type uses
    RgbaF color, deltaColor;         // straight alpha, components 0–1; change per second
    float size = 0, deltaSize = 0;     // design units; per second
    float rotation = 0, deltaRotation = 0;   // degrees clockwise; per second
    float timeToLive = 0;              // seconds left

    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode (radians, radians per second).
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleDescription& description);

    // Advances every live particle by `dt` seconds and gives birth to the ones due in that time.
    // `birthPoint` is recorded on each new particle (the emitter's position in the space its
    // position type follows). While active, particles are born at `emissionRate` per second, never
    // more than maxParticles alive; births inside a frame are spread over it (a particle born
    // part-way is already aged by the rest of the frame), and when a frame owes more births than
    // there is room for, the youngest are made. An emitter with a duration stops when it has run
    // that long.
    void update(float dt, Vec2 birthPoint);

    // Stops births; live particles run out their lives.
    void stop();
    // Kills every particle and starts emitting again from time 0.
    void reset();

    bool isActive() const { return m_active; }
    // Seconds since the start (or the last reset).
    float getElapsed() const { return m_elapsed; }
    size_t getParticleCount() const { return m_particles.size(); }
    const std::vector<Particle>& getParticles() const { return m_particles; }

    const ParticleDescription& getDescription() const { return m_description; }
    // Seconds; ParticleDescription::kDurationInfinity (−1) never stops.
    void setDuration(float seconds) { m_description.duration = seconds; }
    float getDuration() const { return m_description.duration; }
    void setEmissionRate(float perSecond) { m_description.emissionRate = perSecond; }
    float getEmissionRate() const { return m_description.emissionRate; }

private:
    void addParticle(Vec2 birthPoint);
    void advance(Particle& p, float dt) const;

    ParticleDescription m_description;
    std::vector<Particle> m_particles;
    float m_emitCounter = 0;   // seconds of emission owed
    float m_elapsed = 0;
    bool m_active = true;
};

} // namespace engine
