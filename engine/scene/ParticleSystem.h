// A node that emits and draws particles: one textured quad per particle, through the renderer.
// Loaded from a property-list description ("water.plist"); its picture is looked up beside it.
//
// The node steps itself every frame while it is on the stage (scheduleUpdate on entering). With
// auto-remove on, it takes itself out of its parent (with cleanup) in the frame where it has stopped
// emitting and its last particle has died; that may release it, so hold a reference to use it after.
//
// Blending: pictures and particle colours are premultiplied, so a description's SRC_ALPHA source
// factor (written for straight alpha) is drawn as ONE; the destination factor is kept.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

class ParticleSystem : public Node {
public:
    // Reads a description file (resolved through the search paths). Autoreleased; null with a log
    // line when the file is missing or damaged. A picture that cannot be loaded is logged and the
    // particles are drawn as plain squares.
    static ParticleSystem* create(const std::string& plistFile);
    // From a description already read; `texture` may be null (plain squares). Autoreleased.
    static ParticleSystem* createWithDescription(const ParticleDescription& description, Texture* texture);

    virtual bool initWithFile(const std::string& plistFile);
    virtual bool initWithDescription(const ParticleDescription& description, Texture* texture);
    ~ParticleSystem() override;

    void onEnter() override;
    void onExit() override;
    // Steps the simulation by `dt` seconds; runs by itself on the stage, tests may call it.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Stops births; live particles run out their lives.
    void stopSystem();
    // Kills every particle and emits again from the start.
    void resetSystem();
    // Still emitting (false once the duration has run out or after stopSystem).
    bool isActive() const { return m_emitter->isActive(); }
    size_t getParticleCount() const { return m_emitter->getParticleCount(); }
    const ParticleEmitter& getEmitter() const { return *m_emitter; }

    // Seconds; ParticleDescription::kDurationInfinity (−1) for an emitter that never stops.
    void setDuration(float seconds) { m_emitter->setDuration(seconds); }
    float getDuration() const { return m_emitter->getDuration(); }
    void setEmissionRate(float perSecond) { m_emitter->setEmissionRate(perSecond); }
    float getEmissionRate() const { return m_emitter->getEmissionRate(); }

    void setAutoRemoveOnFinish(bool on) { m_autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setPositionType(ParticlePositionType type) { m_positionType = type; }
    ParticlePositionType getPositionType() const { return m_positionType; }

    // Strong reference; null draws plain squares.
    void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture; }
    // The factors the quads are drawn with (already adjusted for premultiplied pictures).
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    BlendFunc getBlendFunc() const { return m_blend; }

    // Where a live particle is drawn, in the node's own space.
    Vec2 particlePositionInNode(const Particle& particle) const;

protected:
    ParticleSystem() = default;

    std::unique_ptr<ParticleEmitter> m_emitter;
    Texture* m_texture = nullptr;   // strong
    BlendFunc m_blend{1, 0x0303};     // ONE, ONE_MINUS_SRC_ALPHA
    ParticlePositionType m_positionType = ParticlePositionType::Free;
    bool m_autoRemoveOnFinish = false;
    std::vector<Quad> m_quads;        // world space, rebuilt on each draw
};

} // namespace engine
