// The particle-system node: loading (good, damaged, missing), stepping on the stage, auto-remove,
// position types, blend factors and what it draws.
#include "engine/scene/ParticleSystem.h"

#include "support/SceneRunnerFixture.h"
#include "support/GLFixture.h"
#include "support/TestData.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

#include <cstdlib>

namespace {

using engine::ParticleDescription;
using engine::ParticleSystem;
using engine::RefPtr;
using engine::Vec2;

ParticleDescription oneSecondBurst()
{
    ParticleDescription d;
    d.maxParticles = 20;
    d.life = 0.5f;
    d.emissionRate = 40;
    d.duration = 0.25f;
    d.startSize = d.endSize = 4;
    d.startColor = d.endColor = {1, 1, 1, 1};
    d.speed = 50;
    return d;
}

// Loading and drawing need GL (pictures); stepping on the stage does not.
class ParticleSystemTest : public GLFixture {};
class ParticleStageTest : public SceneRunnerFixture {};

TEST_F(ParticleSystemTest, LoadsTheDescriptionAndItsPicture)
{
    ParticleSystem* system = engine::make<ParticleSystem>(testdata::file("particle_water.plist"));
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getEmitter().getDescription().maxParticles, 40);
    EXPECT_EQ(system->getDuration(), -1);
    EXPECT_TRUE(system->isActive());
    // SRC_ALPHA was written for straight alpha; the pictures here are premultiplied.
    EXPECT_EQ(system->getBlendFunc(), (engine::BlendFunc{1, 0x0303}));
}

TEST_F(ParticleSystemTest, DamagedOrMissingDescriptionsGiveNullAndALogLine)
{
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"particle_damaged.plist", "damaged"},
        {"no-such-effect.plist", "no-such-effect.plist"},
    };
    std::vector<std::string>& log = captureLog();
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(engine::make<ParticleSystem>(testdata::file(c.file)), nullptr) << c.file;
        bool logged = false;
        for (const std::string& line : log) logged = logged || line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(logged) << c.file << ": log was " << testing::PrintToString(log);
    }
}

TEST_F(ParticleStageTest, RunsOnTheStageAndRemovesItselfWhenFinished)
{
    engine::Scene* scene = runScene(engine::make<engine::Scene>());
    RefPtr<ParticleSystem> kept(engine::make<ParticleSystem>(oneSecondBurst(), nullptr));
    RefPtr<ParticleSystem> removed(engine::make<ParticleSystem>(oneSecondBurst(), nullptr));
    removed->setAutoRemoveOnFinish(true);
    scene->addChild(kept.get());
    scene->addChild(removed.get());

    advance(0.1f);
    EXPECT_GT(kept->getParticleCount(), 0u);
    EXPECT_TRUE(kept->isActive());
    advance(0.2f);   // the duration (0.25 s) is over, particles still alive
    EXPECT_FALSE(removed->isActive());
    EXPECT_GT(removed->getParticleCount(), 0u);
    EXPECT_EQ(removed->getParent(), scene);
    advance(0.6f);   // every particle has lived its 0.5 s
    EXPECT_EQ(removed->getParticleCount(), 0u);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), scene);

    // Off the stage nothing moves.
    kept->resetSystem();
    kept->removeFromParent();
    advance(0.1f);
    EXPECT_EQ(kept->getParticleCount(), 0u);
}

TEST_F(ParticleStageTest, StopAndReset)
{
    ParticleDescription forever = oneSecondBurst();
    forever.duration = ParticleDescription::kDurationInfinity;
    ParticleSystem* system = engine::make<ParticleSystem>(forever, nullptr);
    for (float dt : {0.016f, 0.1f, 1.0f}) system->update(dt);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 20u);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    system->update(0.3f);   // the youngest of the long frame's births live on
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_LT(system->getParticleCount(), 20u);
    system->update(0.3f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    system->update(0.1f);
    EXPECT_NEAR(static_cast<double>(system->getParticleCount()), 4.0, 1.0);
}

TEST_F(ParticleStageTest, PositionTypesDecideWhoFollowsTheEmitter)
{
    struct Case {
        engine::ParticlePositionType type;
        Vec2 expectedShiftInNode;   // of a live particle, after the emitter moves by (+30, 0)
    } cases[] = {
        {engine::ParticlePositionType::Free, {-30, 0}},       // stays where it was in the world
        {engine::ParticlePositionType::Relative, {-30, 0}},   // stays where it was in the parent
        {engine::ParticlePositionType::Grouped, {0, 0}},      // carried along
    };
    for (const Case& c : cases) {
        engine::Node* parent = engine::make<engine::Node>();
        parent->setPosition(100, 0);
        ParticleDescription d = oneSecondBurst();
        d.speed = 0;
        ParticleSystem* system = engine::make<ParticleSystem>(d, nullptr);
        system->setPositionType(c.type);
        parent->addChild(system);
        system->setPosition(10, 20);
        system->update(0.1f);
        ASSERT_GT(system->getParticleCount(), 0u);
        const auto& particle = system->getEmitter().getParticles().front();
        Vec2 before = system->particlePositionInNode(particle);
        system->setPosition(40, 20);
        Vec2 after = system->particlePositionInNode(particle);
        Vec2 shift = after - before;
        EXPECT_NEAR(shift.x, c.expectedShiftInNode.x, 1e-3) << "position type " << static_cast<int>(c.type);
        EXPECT_NEAR(shift.y, c.expectedShiftInNode.y, 1e-3) << "position type " << static_cast<int>(c.type);
        // Moving the parent leaves only free particles behind.
        parent->setPosition(150, 0);
        Vec2 afterParent = system->particlePositionInNode(particle);
        float expected = c.type == engine::ParticlePositionType::Free ? -50.f : 0.f;
        EXPECT_NEAR(afterParent.x - after.x, expected, 1e-3) << "position type " << static_cast<int>(c.type);
    }
}

TEST_F(ParticleSystemTest, DrawsTexturedQuadsWhereTheParticlesAre)
{
    // One big still particle in the middle of a 32 × 32 target.
    ParticleDescription d;
    d.maxParticles = 1;
    d.life = 10;
    d.emissionRate = 1000;
    d.startSize = d.endSize = 16;
    d.startColor = d.endColor = {1, 1, 1, 1};
    engine::Texture* dot = engine::TextureCache::instance()->addImage(testdata::file("particle_drop.png"));
    ASSERT_NE(dot, nullptr);
    ParticleSystem* system = engine::make<ParticleSystem>(d, dot);
    system->setPosition(16, 16);
    system->update(0.01f);
    ASSERT_EQ(system->getParticleCount(), 1u);

    engine::Image* image = testdata::drawToImage(system, 32, 32);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->getPixel(16, 16).a, 200);   // the dot's opaque middle
    EXPECT_EQ(image->getPixel(16, 2).a, 0);      // outside the 16-unit quad
    EXPECT_LT(image->getPixel(16, 9).a, 100);    // the dot fades towards its edge

    system->setScale(0.5f);   // the effect shrinks with its node
    engine::Image* half = testdata::drawToImage(system, 32, 32);
    EXPECT_EQ(half->getPixel(16, 6).a, 0);
    EXPECT_GT(half->getPixel(16, 16).a, 200);
}

} // namespace
