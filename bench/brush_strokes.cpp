// Brush strokes into the drawing studio's pen canvas (320 × 480, EGL surfaceless; llvmpipe
// without a GPU). One iteration is one long stroke as a finger makes it: a touch-down, 48 moves of
// 25 units along a wave over the canvas (1200 units), and the lift that merges the aux surface;
// then glFinish, so the GPU's share is in the time. Stamps counts the brush-sprite draws.
//
// Between two strokes the game runs frames, and in the first of them the canvas copies itself for
// the next stroke's undo step (prepareUndoCopy): that copy is made here between the iterations,
// outside the timing, and timed on its own by BM_UndoCopy, with BM_Undo for taking a step back.
#include "engine/base/Ref.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/gles2/HeadlessGLContext.h"
#include "game/draw/Brush.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/StudioScene.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace clinic::studio;
using engine::Vec2;

constexpr int kWidth = 320, kHeight = 480;

bool setUpGL()
{
    static std::unique_ptr<engine::HeadlessGLContext> context;
    static std::unique_ptr<engine::GLES2Renderer> renderer;
    if (context) return true;
    context = engine::HeadlessGLContext::create(kWidth, kHeight);
    if (!context) return false;
    engine::GLContext::setCurrent(context.get());
    renderer = std::make_unique<engine::GLES2Renderer>();
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    runner->setGLDefaultsHandler(&engine::GLES2Renderer::setGLDefaults);
    runner->setGLDefaultValues();
    runner->setFrameSize(engine::Size(kWidth, kHeight));
    runner->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::NoBorder);
    runner->setRenderer(renderer.get());
    // A 40 × 40 stamp, as the stamp atlas's pictures are about.
    engine::Image* image = engine::make<engine::Image>(80, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) image->setPixel(x, y, {255, 120, 0, 255});
    engine::Texture* texture = engine::make<engine::Texture>(image);
    engine::SpriteFrameCache::instance()->addSpriteFrame(
        engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, 40, 40)), "stamp_1.png");
    return true;
}

// Every brush kind, in row order (the benchmark's argument is an index here).
const std::vector<const BrushKind*>& kinds()
{
    static const std::vector<const BrushKind*> all = [] {
        std::vector<const BrushKind*> out;
        for (const BrushKind& kind : brushKinds()) out.push_back(&kind);
        return out;
    }();
    return all;
}

// A kind's brush as the studio first makes it: a pen at its first colour and width, the stamp with
// the first stamp, the eraser at the studio's eraser scale.
Brush* brushOf(const BrushKind& kind)
{
    BrushChoice choice;
    choice.colors = penColors(kind, kind.firstColor);
    choice.scale = kind.inPensMenu() ? kind.firstWidth : 1;
    choice.frame = "stamp_1.png";
    if (kind.type == kBrushTypeEraser) choice.scale = StudioScene::kEraserScale;
    return makeBrush(kind, choice);
}

bool erases(const BrushKind& kind)
{
    for (const BrushLayer& layer : kind.layers)
        if (layer.erase) return true;
    return false;
}

std::vector<Vec2> wave()
{
    std::vector<Vec2> points;
    for (int i = 0; i <= 48; ++i) {
        const float t = i / 48.0f;
        points.push_back({20 + 280 * t, 240 + 180 * std::sin(t * 6.2831853f * 2)});
    }
    return points;
}

void BM_Stroke(benchmark::State& state)
{
    if (!setUpGL()) {
        state.SkipWithError("no headless GL ES 2.0 context");
        return;
    }
    const BrushKind& kind = *kinds()[size_t(state.range(0))];
    state.SetLabel(kind.name);
    srand48(1);
    DrawPenCanvas* canvas = engine::make<DrawPenCanvas>(kWidth, kHeight);
    canvas->retain();
    canvas->setBrush(brushOf(kind));
    const std::vector<Vec2> points = wave();
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += std::floor(points[i].distance(points[i - 1]));

    for (auto _ : state) {
        state.PauseTiming();
        canvas->prepareUndoCopy();
        glFinish();
        state.ResumeTiming();
        canvas->touchBeganAtPoint(points[0]);
        for (size_t i = 1; i < points.size(); ++i) canvas->touchMovedAtPoint(canvas->getLastPoint(), points[i]);
        canvas->onTouchesEnded({}, nullptr);
        // The canvas queues its stamps until the next frame draws it: draw them as that frame would.
        canvas->drawQueuedStamps();
        glFinish();
    }
    // Stamps per stroke: one per whole unit per sprite (the chalk steps by a fraction of its width,
    // the stamp draws one).
    double stamps = length * double(kind.layers.size());
    if (kind.spacing == BrushKind::Spacing::FractionOfWidth) {
        const engine::Sprite* sprite = canvas->getBrushSprite1();
        stamps = length / std::max(1, int(sprite->getContentSize().width * sprite->getScale() / 2.5f));
    }
    if (kind.spacing == BrushKind::Spacing::TouchDownOnly) stamps = 1;
    state.counters["stamps"] = benchmark::Counter(stamps * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    canvas->release();
    engine::FramePool::current().drain();
}
// With POCKET_BRUSH_PIXELS=DIR, every brush's strokes of a fixed pattern are also saved as
// DIR/<brush>.png (straight RGBA): the wave, then two fingers at once crossing it, then undo of
// the first of them (which replays the other). Builds are compared by their files
// (bench/compare_pixels.py --premultiplied), so a change to how strokes are drawn shows what it does to the look.
void savePixels()
{
    const char* dir = std::getenv("POCKET_BRUSH_PIXELS");
    if (!dir || !*dir || !setUpGL()) return;
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    engine::TouchDispatcher* touches = runner->getTouchDispatcher();
    const std::vector<Vec2> points = wave();
    for (const BrushKind* kind : kinds()) {
        srand48(7);
        DrawPenCanvas* canvas = engine::make<DrawPenCanvas>(kWidth, kHeight);
        canvas->retain();
        // The eraser needs something to cut into.
        if (erases(*kind)) canvas->clear(0.5f, 0.25f, 0, 1);
        touches->addMultiTouchHandler(canvas, 0);
        canvas->setBrush(brushOf(*kind));
        auto at = [&](size_t i, float dy) { return runner->convertToUI(points[i] + Vec2(0, dy)); };
        touches->touchesBegan({{1, at(0, 0)}});
        for (size_t i = 1; i < points.size(); ++i) touches->touchesMoved({{1, at(i, 0)}});
        touches->touchesEnded({{1, at(points.size() - 1, 0)}});
        canvas->prepareUndoCopy();
        // Two fingers, one a mirror of the wave, moving in the same events.
        auto mirror = [&](size_t i) { return runner->convertToUI(Vec2(points[i].x, 480 - points[i].y)); };
        touches->touchesBegan({{1, at(0, 30)}, {2, mirror(0)}});
        for (size_t i = 1; i < points.size(); ++i) touches->touchesMoved({{1, at(i, 30)}, {2, mirror(i)}});
        touches->touchesEnded({{1, at(points.size() - 1, 30)}});
        touches->touchesEnded({{2, mirror(points.size() - 1)}});
        const std::string path = std::string(dir) + "/" + kind->name + ".png";
        canvas->getRenderTexture()->saveToFile(path, true);
        canvas->undo();   // the first finger's stroke: the copy back and the other replayed
        canvas->getRenderTexture()->saveToFile(std::string(dir) + "/" + kind->name + "_undone.png", true);
        touches->removeDelegate(static_cast<engine::MultiTouchHandler*>(canvas));
        canvas->release();
        engine::FramePool::current().drain();
    }
}

BENCHMARK(BM_Stroke)->DenseRange(0, int(kinds().size()) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The copy of the whole canvas a frame makes after a stroke, for the next stroke's undo step.
void BM_UndoCopy(benchmark::State& state)
{
    if (!setUpGL()) {
        state.SkipWithError("no headless GL ES 2.0 context");
        return;
    }
    DrawPenCanvas* canvas = engine::make<DrawPenCanvas>(kWidth, kHeight);
    canvas->retain();
    canvas->setBrush(brushOf(*brushKindOf(kBrushTypeNormalPen)));
    const std::vector<Vec2> points = wave();
    for (auto _ : state) {
        state.PauseTiming();
        canvas->touchBeganAtPoint(points[0]);   // the canvas changes, so the next copy is needed
        canvas->onTouchesEnded({}, nullptr);
        glFinish();
        state.ResumeTiming();
        canvas->prepareUndoCopy();
        glFinish();
    }
    canvas->release();
    engine::FramePool::current().drain();
}
BENCHMARK(BM_UndoCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Undo of one long normal-pen stroke (its copy put back), and of one of two strokes drawn at once
// (the copy put back and the other stroke replayed).
void BM_Undo(benchmark::State& state)
{
    if (!setUpGL()) {
        state.SkipWithError("no headless GL ES 2.0 context");
        return;
    }
    const bool twoFingers = state.range(0) != 0;
    state.SetLabel(twoFingers ? "one of two strokes drawn at once" : "a stroke");
    DrawPenCanvas* canvas = engine::make<DrawPenCanvas>(kWidth, kHeight);
    canvas->retain();
    canvas->setBrush(brushOf(*brushKindOf(kBrushTypeNormalPen)));
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    engine::TouchDispatcher* touches = runner->getTouchDispatcher();
    touches->addMultiTouchHandler(canvas, 0);
    const std::vector<Vec2> points = wave();
    for (auto _ : state) {
        state.PauseTiming();
        touches->touchesBegan({{1, runner->convertToUI(points[0])}});
        if (twoFingers) touches->touchesBegan({{2, runner->convertToUI(points[0] + Vec2(0, 20))}});
        for (size_t i = 1; i < points.size(); ++i) {
            touches->touchesMoved({{1, runner->convertToUI(points[i])}});
            if (twoFingers) touches->touchesMoved({{2, runner->convertToUI(points[i] + Vec2(0, 20))}});
        }
        touches->touchesEnded({{1, runner->convertToUI(points.back())}});
        if (twoFingers) touches->touchesEnded({{2, runner->convertToUI(points.back() + Vec2(0, 20))}});
        glFinish();
        state.ResumeTiming();
        canvas->undo();
        glFinish();
        state.PauseTiming();
        if (twoFingers) canvas->undo();
        state.ResumeTiming();
    }
    touches->removeDelegate(static_cast<engine::MultiTouchHandler*>(canvas));
    canvas->release();
    engine::FramePool::current().drain();
}
BENCHMARK(BM_Undo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    savePixels();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
