/*
 * Simulates one emitter's particles on the CPU. Each update ages and moves the live particles,
 * drops the dead ones, then works out how many births the frame owes and creates them through
 * addParticle. A new particle gets random start values and per-second rates of change there, and
 * advance applies those rates both to old particles and to the part of the frame a newborn has
 * already lived. The emitter works on its own copy of the description, so changing its duration or
 * rate affects no other emitter.
 */
#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;

// Uniform in [−1, 1].
float randomMinus1To1() { return 2.f * (static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX)) - 1.f; }

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Each component gets its own random draw, so the hue can vary as well as the brightness.
RgbaF randomColor(const RgbaF& base, const RgbaF& var)
{
    return {clamp01(base.r + var.r * randomMinus1To1()), clamp01(base.g + var.g * randomMinus1To1()),
            clamp01(base.b + var.b * randomMinus1To1()), clamp01(base.a + var.a * randomMinus1To1())};
}

} // namespace

ParticleEmitter::ParticleEmitter(const ParticleDescription& description) : m_description(description)
{
    // update never lets the count pass maxParticles, so this one reservation is enough for the
    // births. The max guards against a negative count, which would become a huge size_t.
    m_particles.reserve(static_cast<size_t>(std::max(0, m_description.maxParticles)));
}

void ParticleEmitter::stop()
{
    m_active = false;
    // Stopping early moves the clock on to the duration: stopped at 1 s of 5, it reads 5. With a
    // negative duration the clock stays where it is.
    m_elapsed = m_description.duration >= 0 ? std::max(m_elapsed, m_description.duration) : m_elapsed;
    m_emitCounter = 0;
}

void ParticleEmitter::reset()
{
    m_particles.clear();
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
}

void ParticleEmitter::update(float dt, Vec2 birthPoint)
{
    // Written as a negation so that a NaN dt is refused along with zero and negative ones.
    if (!(dt > 0)) return;

    // Live particles first: the ones born below are aged by their own share of the frame.
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. `i` stays put because the particle moved in has not been aged yet.
            p = m_particles.back();
            m_particles.pop_back();
        }
    }

    if (!m_active) return;
    float emittingTime = dt;
    const float duration = m_description.duration;
    // Only the part of the frame before the end of the duration emits: with duration 1, elapsed
    // 0.9 and dt 0.25, that is 0.1 s. Any negative duration counts as endless.
    if (duration >= 0) emittingTime = std::clamp(duration - m_elapsed, 0.f, dt);
    m_elapsed += dt;

    const float rate = m_description.emissionRate;
    const size_t max = static_cast<size_t>(std::max(0, m_description.maxParticles));
    if (rate > 0 && std::isfinite(rate)) {
        const double interval = 1.0 / rate;
        double counter = m_emitCounter + emittingTime;
        double births = std::floor(counter / interval);
        double remainder = counter - births * interval;
        // Only the fraction of an interval is carried over. Births that found no room are
        // forgotten, so a full emitter does not burst once places free up.
        m_emitCounter = static_cast<float>(std::max(0.0, remainder));
        // When more are due than there is room for (a long frame, a full emitter), the youngest are
        // kept: the older ones would have filled the room earlier and died by now.
        double room = static_cast<double>(max - std::min(max, m_particles.size()));
        // At 10 per second with 0.05 s carried and a 0.3 s frame, the counter is 0.35: 3 births,
        // remainder 0.05, ages 0.25, 0.15 and 0.05. With room for 2, only ages 0.15 and 0.05 are
        // made.
        const int made = static_cast<int>(std::min(births, room));
        for (int k = 0; k < made; ++k) {
            addParticle(birthPoint);
            Particle& p = m_particles.back();
            // The last one made was born `remainder` seconds before the end of the frame.
            float age = static_cast<float>(std::min<double>(remainder + (made - 1 - k) * interval, emittingTime));
            p.timeToLive -= age;
            // A particle whose whole life fits inside its share of the frame is removed again at
            // once.
            if (p.timeToLive > 0) advance(p, age);
            else m_particles.pop_back();
        }
    }
    if (duration >= 0 && m_elapsed >= duration) stop();
}

void ParticleEmitter::addParticle(Vec2 birthPoint)
{
    const ParticleDescription& d = m_description;
    Particle p;
    // A variance larger than the life can give 0 here; update then discards the particle.
    p.timeToLive = std::max(0.f, d.life + d.lifeVar * randomMinus1To1());
    p.pos = {d.sourcePositionVar.x * randomMinus1To1(), d.sourcePositionVar.y * randomMinus1To1()};
    p.birthPoint = birthPoint;

    RgbaF start = randomColor(d.startColor, d.startColorVar);
    RgbaF end = randomColor(d.endColor, d.endColorVar);
    p.color = start;
    // Stands in for a zero lifetime so that the rates below never divide by zero.
    float life = p.timeToLive > 0 ? p.timeToLive : 1.f;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.f, d.startSize + d.startSizeVar * randomMinus1To1());
    p.size = startSize;
    // With this marker the size stays constant and endSizeVar is not used.
    if (d.endSize == ParticleDescription::kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.f, d.endSize + d.endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }

    float startSpin = d.startSpin + d.startSpinVar * randomMinus1To1();
    float endSpin = d.endSpin + d.endSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    float angle = (d.angle + d.angleVar * randomMinus1To1()) * kDegreesToRadians;
    if (d.mode == EmitterMode::Gravity) {
        float speed = d.speed + d.speedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = d.radialAccel + d.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVar * randomMinus1To1();
    } else {
        float startRadius = d.startRadius + d.startRadiusVar * randomMinus1To1();
        float endRadius = d.endRadius + d.endRadiusVar * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
        // Replaces the random offset set above, so sourcePositionVar has no effect in radius mode.
        p.pos = Vec2(std::cos(angle), std::sin(angle)) * startRadius;
    }
    m_particles.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const
{
    const ParticleDescription& d = m_description;
    if (d.mode == EmitterMode::Gravity) {
        Vec2 radial;
        float length = p.pos.length();
        // The test avoids dividing by zero for a particle exactly on the emitter origin.
        if (length > 0) radial = p.pos * (1.f / length);
        // The radial direction turned by 90 degrees: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + d.gravity;
        p.dir += accel * dt;
        // Uses the velocity just updated, so swapping these two steps would change the paths.
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

} // namespace engine
