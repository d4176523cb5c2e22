// Particles and text: a frame of simulation and quad building for a full water-like emitter, the
// description parse, and rasterising a label's text (what setString costs when the text changes).
#include "engine/render/FontRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace engine;

// Counts what it is given and draws nothing.
struct NullRenderer : Renderer {
    // Keeps only a running total, so the timed frame holds simulation and quad building but no GL
    // work; the total also gives the benchmark a result to consume.
    void drawQuads(Texture*, const Quad*, size_t count, BlendFunc) override { quads += count; }
    void drawSolidRect(const AffineTransform&, const Rect&, Rgba, BlendFunc) override {}
    void flush() override {}
    unsigned getDrawCallCount() const override { return 0; }
    void beginFrame() override {}
    size_t quads = 0;
};

ParticleDescription spray(int maxParticles)
{
    ParticleDescription d;
    d.maxParticles = maxParticles;
    d.life = 0.8f;
    d.lifeVar = 0.2f;
    // Emits one full population per mean lifetime, so the live count settles near the maximum: 40
    // particles give 40 / 0.8 = 50 per second, 1000 give 1250.
    d.emissionRate = maxParticles / d.life;
    d.angle = 30;
    d.angleVar = 10;
    d.speed = 120;
    d.speedVar = 20;
    d.gravity = {0, -300};
    d.startSize = 14;
    d.endSize = 6;
    d.startColor = {0.55f, 0.8f, 1, 0.9f};
    d.endColor = {0.7f, 0.9f, 1, 0};
    return d;
}

void BM_ParticleFrame(benchmark::State& state)
{
    std::srand(1);
    ParticleSystem* system = ParticleSystem::createWithDescription(spray(static_cast<int>(state.range(0))), nullptr);
    // Holds a reference of its own until the release below, so the system doesn't depend on the
    // pool while the loop runs.
    system->retain();
    // 120 steps of 1/60 s are 2 s of simulation, two and a half mean lifetimes of 0.8 s.
    for (int i = 0; i < 120; ++i) system->update(1 / 60.f);   // reach the steady state
    NullRenderer renderer;
    for (auto _ : state) {
        system->update(1 / 60.f);
        system->draw(renderer, AffineTransform::identity());
    }
    benchmark::DoNotOptimize(renderer.quads);
    // Uses the live count after the last frame for every iteration, so the rate is approximate; it
    // has to be read before the release.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(system->getParticleCount()));
    system->release();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_ParticleFrame)->Arg(40)->Arg(1000);

void BM_ParseDescription(benchmark::State& state)
{
    // The text is built once, outside the loop, so only parsing is timed.
    std::string xml = "<plist><dict>";
    for (const char* key : {"maxParticles", "particleLifespan", "speed", "angle", "gravityy", "startParticleSize",
                            "finishParticleSize", "startColorRed", "startColorAlpha", "finishColorAlpha"})
        xml += std::string("<key>") + key + "</key><real>12.5</real>";
    xml += "</dict></plist>";
    for (auto _ : state) benchmark::DoNotOptimize(ParticleDescription::parse(xml, "/res"));
}
BENCHMARK(BM_ParseDescription);

void BM_RasteriseLabel(benchmark::State& state)
{
    // One bitmap serves all iterations.
    TextBitmap bitmap;
    // Cycles the number through 360 to 419, so consecutive iterations never rasterise the same
    // string, though each string returns after 60.
    int n = 0;
    for (auto _ : state) {
        // A changing reading, as the thermometer label would show.
        std::string text = std::to_string(360 + (n++ % 60)) + " Pencil";
        FontRasterizer::shared().rasterize(text, "ChalkboardSE-Bold", 44, TextAlignment::Center, bitmap);
        benchmark::DoNotOptimize(bitmap.coverage.data());
    }
}
BENCHMARK(BM_RasteriseLabel);

} // namespace

BENCHMARK_MAIN();
