/*
 * Connects the particle simulation to the scene graph and the renderer. One init loads a
 * description and its picture and hands them to the other, which creates the emitter; the
 * remaining methods use that emitter, so init must have succeeded before they are called. While
 * the node is entered, update passes the emitter its birth point in the space the position type
 * follows. draw turns each birth point back into node space and sends one quad per particle, with
 * premultiplied colours.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr uint32_t kGLOne = 1;
constexpr uint32_t kGLSrcAlpha = 0x0302;

// Clamping first prevents wrap-around in the byte, and rounding sends 0.5 to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

} // namespace

ParticleSystem::~ParticleSystem()
{
    // Gives back the reference held on the picture; a system without one has nothing to release.
    if (m_texture) m_texture->release();
}

bool ParticleSystem::init(const std::string& plistFile)
{
    FilePaths* files = FilePaths::instance();
    std::string path = files->fullPathForFilename(plistFile);
    if (path.empty()) {
        log("particles: no description %s", plistFile.c_str());
        return false;
    }
    std::vector<uint8_t> data = files->getFileData(path);
    std::string directory = path.substr(0, path.find_last_of('/'));
    std::string error;
    auto description = ParticleDescription::parse(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), directory, &error);
    if (!description) {
        log("particles: %s is damaged: %s", plistFile.c_str(), error.c_str());
        // Only a description that was found but could not be parsed is noted here; one that cannot
        // be found is just logged.
        files->noteUnreadableFile(plistFile);
        return false;
    }
    Texture* texture = nullptr;
    if (!description->texturePath.empty()) {
        // A description named as an asset names its picture as one too (beside it in the assets),
        // so that a missing or damaged picture is reported by the name it has there.
        std::string picture = description->texturePath;
        const std::string& written = description->textureFileName;
        if (!plistFile.empty() && plistFile.front() != '/' && !written.empty() && written.front() != '/') {
            const size_t slash = plistFile.find_last_of('/');
            // "fx/water.plist" with the picture "drop.png" gives "fx/drop.png", and "water.plist"
            // gives just "drop.png".
            picture = (slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1)) + written;
        }
        texture = TextureCache::instance()->addImage(picture);
        // A missing picture is not fatal: init goes on with a null texture.
        if (!texture) log("particles: %s: no picture %s", plistFile.c_str(), picture.c_str());
    } else if (description->hasEmbeddedImage) {
        log("particles: %s: embedded pictures are not read; drawing squares", plistFile.c_str());
    }
    return init(*description, texture);
}

bool ParticleSystem::init(const ParticleDescription& description, Texture* texture)
{
    if (!Node::init()) return false;
    m_emitter = std::make_unique<ParticleEmitter>(description);
    m_positionType = description.positionType;
    m_blend = description.blend;
    // draw already multiplies colour by alpha, so a source factor of source alpha would apply it
    // twice. A 0x0302, 1 pair becomes 1, 1; the destination factor is left as written.
    if (m_blend.src == kGLSrcAlpha) m_blend.src = kGLOne;
    setTexture(texture);
    return true;
}

void ParticleSystem::setTexture(Texture* texture) { assignRetained(m_texture, texture); }

void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit()
{
    // Reverses the order of onEnter: updates stop before the base class leaves.
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::stopSystem() { m_emitter->stop(); }

void ParticleSystem::resetSystem() { m_emitter->reset(); }

void ParticleSystem::update(float dt)
{
    // Not set for Grouped, since particlePositionInNode does not read the birth point in that
    // case.
    Vec2 birthPoint;
    if (m_positionType == ParticlePositionType::Free) birthPoint = convertToWorldSpace(Vec2());
    else if (m_positionType == ParticlePositionType::Relative) birthPoint = m_position;
    m_emitter->update(dt, birthPoint);

    // Checked after the emitter's update, because the last particle may have died in it. An
    // endless emitter gets here only once it has been stopped.
    if (m_autoRemoveOnFinish && !m_emitter->isActive() && m_emitter->getParticleCount() == 0 && m_parent) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);   // may delete this: nothing after it
    }
}

Vec2 ParticleSystem::particlePositionInNode(const Particle& particle) const
{
    switch (m_positionType) {
    // The birth point is fixed in the world, so it shifts within the node as the node moves. Born
    // at (100, 0) with the node now at (130, 0), unrotated and unscaled, it lies at (-30, 0), and
    // nodeToWorld in draw brings it back to 100.
    case ParticlePositionType::Free: return worldToNodeTransform().apply(particle.birthPoint) + particle.pos;
    // The same idea in the parent's space: the parent's motion carries the particle along, the
    // node's own does not.
    case ParticlePositionType::Relative: return parentToNodeTransform().apply(particle.birthPoint) + particle.pos;
    case ParticlePositionType::Grouped: break;
    }
    return particle.pos;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const std::vector<Particle>& particles = m_emitter->getParticles();
    if (particles.empty()) return;
    // The buffer is a member, so its memory can be reused from frame to frame.
    m_quads.resize(particles.size());
    const float opacity = m_opacity / 255.f;
    const RgbaF tint(m_color, 1);
    constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;
    for (size_t i = 0; i < particles.size(); ++i) {
        const Particle& p = particles[i];
        Vec2 centre = particlePositionInNode(p);
        float half = p.size * 0.5f;
        // Spin is clockwise: rotate the corner offsets by −rotation.
        float angle = -p.rotation * kDegreesToRadians;
        // Half the size is folded into both terms, so corner takes plain -1 and 1 factors. At 90
        // degrees of spin, c is 0 and s is -half, which turns the upward offset (0, 1) into (half,
        // 0), pointing right.
        float c = std::cos(angle) * half, s = std::sin(angle) * half;
        auto corner = [&](float x, float y) { return nodeToWorld.apply(centre + Vec2(x * c - y * s, x * s + y * c)); };
        float a = p.color.a * opacity;
        // Colour is multiplied by the final alpha, to match the source factor chosen in init. Full
        // red at alpha 0.5 and full opacity gives r = 128 and alpha = 128.
        uint8_t r = toByte(p.color.r * tint.r * a), g = toByte(p.color.g * tint.g * a),
                b = toByte(p.color.b * tint.b * a), alpha = toByte(a);
        auto vertex = [&](Vec2 pos, float u, float v) { return Vertex{pos.x, pos.y, r, g, b, alpha, u, v}; };
        // v = 0 is the picture's top row.
        m_quads[i] = {vertex(corner(-1, -1), 0, 1), vertex(corner(1, -1), 1, 1), vertex(corner(-1, 1), 0, 0),
                      vertex(corner(1, 1), 1, 0)};
        // For a picture stored upside down, v becomes 1 - v, which swaps its top and bottom rows.
        if (m_texture && m_texture->isFlippedY())
            for (Vertex* v : {&m_quads[i].bl, &m_quads[i].br, &m_quads[i].tl, &m_quads[i].tr}) v->v = 1 - v->v;
    }
    // All particles go out in one call with one texture and blend pair, in the emitter's current
    // order.
    renderer.drawQuads(m_texture, m_quads.data(), m_quads.size(), m_blend);
}

} // namespace engine
