// Sprite throughput on a 1080 × 1920 window (EGL surfaceless; llvmpipe without a GPU).
//
// Workload: N sprites from one atlas (frames of 64 × 64 or 16 × 16 texels, drawn one texel per
// pixel), premultiplied "over" blending, each moving and bouncing off the window's edges.
// A frame is update + draw + glFinish. The same workload runs three ways:
//   engine  — sprites in a scene, drawn by the scene runner through the batched GLES2 renderer;
//   raw     — a minimal direct GL loop (one buffer upload, one draw call): the bound;
//   SDL2    — SDL's own renderer (offscreen video driver, its GLES2 backend): the peer.
// After the Google Benchmark cases, the program prints figures: the largest N whose median frame
// fits 16.7 ms, draw calls per frame, ratios to the engine, the CPU cost per visible node at
// 10,000 nodes, window read-back and PNG save times. `--no-figures` skips that part.
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/gles2/HeadlessGLContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr float kDt = 1.0f / 60;
constexpr double kBudgetMs = 16.7;

// Texture filtering for every workload, so they compare like for like: the engine samples linearly
// by default and SDL2's renderer nearest; the figures are given both ways.
bool g_nearest = false;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Atlas: 128 × 64 texels; a soft disc of 64 at (0, 0) and one of 16 at (64, 0). Straight alpha.
engine::Image* makeAtlas()
{
    engine::Image* image = engine::make<engine::Image>(128, 64);
    auto disc = [&](int ox, int size, engine::Rgba color) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
                const float d = std::sqrt(dx * dx + dy * dy) * 2;
                const uint8_t a = uint8_t(d >= 1 ? 0 : d > 0.8f ? 255 * (1 - d) / 0.2f : 255);
                image->setPixel(ox + x, y, {color.r, color.g, color.b, a});
            }
    };
    disc(0, 64, {230, 120, 40, 255});
    disc(64, 16, {40, 160, 230, 255});
    image->setPremultiplied(false);
    return image;
}

struct Mover {
    float x, y, vx, vy;
};

std::vector<Mover> makeMovers(int n, int size)
{
    std::vector<Mover> movers(static_cast<size_t>(n));
    unsigned seed = 12345;
    auto rnd = [&] {
        seed = seed * 1103515245u + 12345u;
        return float((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (Mover& m : movers) {
        m.x = size * 0.5f + rnd() * (kWidth - size);
        m.y = size * 0.5f + rnd() * (kHeight - size);
        m.vx = (rnd() - 0.5f) * 600;
        m.vy = (rnd() - 0.5f) * 600;
    }
    return movers;
}

void step(std::vector<Mover>& movers, int size)
{
    const float half = size * 0.5f;
    for (Mover& m : movers) {
        m.x += m.vx * kDt;
        m.y += m.vy * kDt;
        if (m.x < half || m.x > kWidth - half) m.vx = -m.vx;
        if (m.y < half || m.y > kHeight - half) m.vy = -m.vy;
    }
}

// Waits until the window's pixels are drawn: glFinish, and a one-pixel read (the same sync the
// SDL peer needs).
void finishFrame()
{
    glFinish();
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
}

// One GL context for the engine and the raw loop; SDL brings its own.
engine::HeadlessGLContext& headless()
{
    static std::unique_ptr<engine::HeadlessGLContext> context = [] {
        auto c = engine::HeadlessGLContext::create(kWidth, kHeight);
        if (!c) {
            fprintf(stderr, "no headless GL context\n");
            std::exit(1);
        }
        engine::GLContext::setCurrent(c.get());
        return c;
    }();
    context->makeCurrent();
    return *context;
}

engine::GLES2Renderer& renderer()
{
    headless();
    static engine::GLES2Renderer r;
    return r;
}

// A workload: set up N sprites of a frame size, run frames.
struct Workload {
    virtual ~Workload() = default;
    virtual const char* name() const = 0;
    virtual bool setUp(int n, int size) = 0;
    virtual void frame() = 0;   // update + draw + glFinish
    // Draw calls of the last frame; 0 where not counted.
    virtual unsigned drawCalls() const { return 0; }
    virtual void tearDown() {}
};

struct EngineWorkload : Workload {
    const char* name() const override { return "engine"; }
    bool setUp(int n, int size) override
    {
        headless();
        engine::SceneRunner::resetForTests();
        engine::SceneRunner* runner = engine::SceneRunner::instance();
        runner->setRenderer(&renderer());
        runner->setFrameSize(engine::Size(kWidth, kHeight));
        // One design unit per pixel; files are 2 texels per unit, so scale 2 draws 1 texel per pixel.
        runner->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::NoBorder);
        if (!atlas) {
            atlas.reset(engine::make<engine::Texture>(makeAtlas(), engine::kFilePixelsPerUnit));
        }
        if (g_nearest) atlas->setAliasTexParameters();
        else atlas->setAntiAliasTexParameters();
        const engine::Rect pixels = size == 64 ? engine::Rect(0, 0, 64, 64) : engine::Rect(64, 0, 16, 16);
        engine::SpriteFrame* frame = engine::make<engine::SpriteFrame>(atlas.get(), pixels, false, engine::Vec2(),
                                                                           pixels.size);
        movers = makeMovers(n, size);
        m_size = size;
        engine::Scene* scene = engine::make<engine::Scene>();
        engine::Layer* layer = engine::make<engine::Layer>();
        scene->addChild(layer);
        sprites.clear();
        for (const Mover& m : movers) {
            engine::Sprite* sprite = engine::make<engine::Sprite>(frame);
            sprite->setScale(2);
            sprite->setPosition(m.x, m.y);
            layer->addChild(sprite);
            sprites.push_back(sprite);
        }
        runner->runWithScene(scene);
        runner->mainLoop(kDt);
        return true;
    }
    void update()
    {
        step(movers, m_size);
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setPosition(movers[i].x, movers[i].y);
    }
    void frame() override
    {
        update();
        engine::SceneRunner::instance()->mainLoop(kDt);
        finishFrame();
    }
    unsigned drawCalls() const override { return renderer().getDrawCallCount(); }
    void tearDown() override
    {
        sprites.clear();
        engine::SceneRunner::resetForTests();
    }

    engine::RefPtr<engine::Texture> atlas;
    std::vector<Mover> movers;
    std::vector<engine::Sprite*> sprites;   // owned by the scene
    int m_size = 64;
};

const char* const kRawVertex = R"(
attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;
uniform vec4 u_projection; varying lowp vec4 v_color; varying mediump vec2 v_texCoord;
void main() { gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
              v_color = a_color; v_texCoord = a_texCoord; })";
const char* const kRawFragment = R"(
precision mediump float; uniform sampler2D u_texture; varying lowp vec4 v_color; varying mediump vec2 v_texCoord;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; })";

struct RawGLWorkload : Workload {
    struct V {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    const char* name() const override { return "raw GL"; }
    bool setUp(int n, int size) override
    {
        headless();
        if (!program) build();
        movers = makeMovers(n, size);
        m_size = size;
        const GLint filter = g_nearest ? GL_NEAREST : GL_LINEAR;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        vertices.resize(size_t(n) * 4);
        std::vector<GLuint> indices(size_t(n) * 6);
        for (size_t q = 0; q < size_t(n); ++q) {
            const GLuint v = GLuint(q * 4);
            const GLuint idx[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
            std::copy(idx, idx + 6, &indices[q * 6]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
        return true;
    }
    void build()
    {
        auto compile = [](GLenum type, const char* src) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, kRawVertex));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, kRawFragment));
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_color");
        glBindAttribLocation(program, 2, "a_texCoord");
        glLinkProgram(program);
        engine::Image* atlas = makeAtlas();
        uint8_t* p = atlas->getData();
        for (size_t i = 0; i < atlas->getDataSize(); i += 4)
            for (int c = 0; c < 3; ++c) p[i + c] = uint8_t(p[i + c] * p[i + 3] / 255);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 128, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, p);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    void frame() override
    {
        step(movers, m_size);
        const float half = m_size * 0.5f;
        const float u0 = m_size == 64 ? 0 : 0.5f, u1 = m_size == 64 ? 0.5f : 0.625f;
        const float v0 = 0, v1 = m_size == 64 ? 1.0f : 0.25f;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float x = movers[i].x, y = movers[i].y;
            V* q = &vertices[i * 4];
            q[0] = {x - half, y - half, 255, 255, 255, 255, u0, v1};
            q[1] = {x + half, y - half, 255, 255, 255, 255, u1, v1};
            q[2] = {x - half, y + half, 255, 255, 255, 255, u0, v0};
            q[3] = {x + half, y + half, 255, 255, 255, 255, u1, v0};
        }
        headless().bindWindowFramebuffer();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glUniform4f(glGetUniformLocation(program, "u_projection"), 2.0f / kWidth, 2.0f / kHeight, -1, -1);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(V)), vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, x)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, r)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, u)));
        glDrawElements(GL_TRIANGLES, GLsizei(movers.size() * 6), GL_UNSIGNED_INT, nullptr);
        finishFrame();
    }
    void tearDown() override
    {
        // The engine's renderer caches GL state (program, buffers, attribute pointers): restore it.
        renderer().contextRecreated();
    }

    GLuint program = 0, texture = 0, vbo = 0, ibo = 0;
    std::vector<Mover> movers;
    std::vector<V> vertices;
    int m_size = 64;
};

struct SDLWorkload : Workload {
    const char* name() const override { return "SDL2"; }
    bool setUp(int n, int size) override
    {
        if (!window && !open()) return false;
        movers = makeMovers(n, size);
        m_size = size;
        // SDL skips making current a context it believes is current; the engine's context was
        // made current behind its back, so unset first.
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_MakeCurrent(window, glContext);
        SDL_SetTextureScaleMode(texture, g_nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return true;
    }
    bool open()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            fprintf(stderr, "SDL: %s\n", SDL_GetError());
            return false;
        }
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl) {
            fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
            return false;
        }
        glContext = SDL_GL_GetCurrentContext();
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdl, &info);
        backend = info.name;
        engine::Image* atlas = makeAtlas();
        texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 128, 64);
        SDL_UpdateTexture(texture, nullptr, atlas->getData(), 128 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return true;
    }
    void frame() override
    {
        step(movers, m_size);
        const SDL_Rect src = m_size == 64 ? SDL_Rect{0, 0, 64, 64} : SDL_Rect{64, 0, 16, 16};
        const float half = m_size * 0.5f;
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Mover& m : movers) {
            // SDL's y runs down; the picture is symmetric, only the placement matters.
            const SDL_FRect dst{m.x - half, kHeight - m.y - half, float(m_size), float(m_size)};
            SDL_RenderCopyF(sdl, texture, &src, &dst);
        }
        // Flushes SDL's queue and waits for the pixels, as finishFrame does for the others.
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
    }
    void tearDown() override { headless(); }

    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_GLContext glContext = nullptr;
    std::string backend;
    std::vector<Mover> movers;
    int m_size = 64;
};

EngineWorkload& engineWorkload()
{
    static EngineWorkload w;
    return w;
}
RawGLWorkload& rawWorkload()
{
    static RawGLWorkload w;
    return w;
}
SDLWorkload& sdlWorkload()
{
    static SDLWorkload w;
    return w;
}

// Median frame time of N sprites, in ms.
double medianFrameMs(Workload& w, int n, int size, unsigned* drawCalls = nullptr)
{
    if (!w.setUp(n, size)) return -1;
    for (int i = 0; i < 4; ++i) w.frame();
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        const auto start = Clock::now();
        w.frame();
        times.push_back(msSince(start));
    }
    if (drawCalls) *drawCalls = w.drawCalls();
    w.tearDown();
    return median(times);
}

// Largest N whose median frame fits the budget (within about 2 %).
int largestN(Workload& w, int size)
{
    int lo = 0, hi = 256;
    while (true) {
        const double ms = medianFrameMs(w, hi, size);
        if (ms < 0) return -1;
        if (ms > kBudgetMs) break;
        lo = hi;
        hi *= 2;
        if (hi > (1 << 20)) return lo;
    }
    while (hi - lo > std::max(16, lo / 50)) {
        const int mid = (lo + hi) / 2;
        if (medianFrameMs(w, mid, size) <= kBudgetMs) lo = mid;
        else hi = mid;
    }
    return lo;
}

void runFrames(benchmark::State& state, Workload& w)
{
    const int n = int(state.range(0)), size = int(state.range(1));
    if (!w.setUp(n, size)) {
        state.SkipWithError("workload unavailable");
        return;
    }
    for (int i = 0; i < 3; ++i) w.frame();
    for (auto _ : state) w.frame();
    if (w.drawCalls() > 0) state.counters["draw_calls"] = double(w.drawCalls());
    state.counters["sprites"] = n;
    w.tearDown();
}

void BM_EngineFrame(benchmark::State& state) { runFrames(state, engineWorkload()); }
void BM_RawGLFrame(benchmark::State& state) { runFrames(state, rawWorkload()); }
void BM_SDLFrame(benchmark::State& state) { runFrames(state, sdlWorkload()); }

void frameArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {64, 16})
        for (int n : {1000, 4000}) b->Args({n, size});
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_EngineFrame)->Apply(frameArgs);
BENCHMARK(BM_RawGLFrame)->Apply(frameArgs);
BENCHMARK(BM_SDLFrame)->Apply(frameArgs);

// Takes quads into a vertex array as the GL renderer does, and sends nothing to GL: what the
// engine itself costs per node.
struct CollectingRenderer : engine::Renderer {
    void drawQuads(engine::Texture*, const engine::Quad* quads, size_t count, engine::BlendFunc) override
    {
        vertices.insert(vertices.end(), &quads->bl, &quads->bl + count * 4);
    }
    void drawSolidRect(const engine::AffineTransform&, const engine::Rect&, engine::Rgba, engine::BlendFunc) override {}
    void flush() override { vertices.clear(); }
    unsigned getDrawCallCount() const override { return 0; }
    void beginFrame() override {}
    std::vector<engine::Vertex> vertices;
};

// CPU (this thread) per visible node: update, visit and batch of 10,000 16 × 16 sprites. With the
// GL renderer this includes the driver's vertex work on this thread (llvmpipe runs vertex
// shading where the draw is issued), not the rasteriser's threads.
double cpuPerNodeNs(int n, bool submitToGL)
{
    EngineWorkload& w = engineWorkload();
    w.setUp(n, 16);
    CollectingRenderer collecting;
    if (!submitToGL) engine::SceneRunner::instance()->setRenderer(&collecting);
    for (int i = 0; i < 4; ++i) w.frame();
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        glFinish();
        const double start = threadCpuMs();
        w.update();
        engine::SceneRunner::instance()->mainLoop(kDt);
        times.push_back(threadCpuMs() - start);
    }
    glFinish();
    w.tearDown();
    return median(times) * 1e6 / n;
}

void BM_CpuPerVisibleNode(benchmark::State& state)
{
    EngineWorkload& w = engineWorkload();
    const int n = int(state.range(0));
    w.setUp(n, 16);
    for (auto _ : state) {
        w.update();
        engine::SceneRunner::instance()->mainLoop(kDt);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    w.tearDown();
}
BENCHMARK(BM_CpuPerVisibleNode)->Arg(10000)->Unit(benchmark::kMillisecond);

double windowReadBackMs()
{
    headless();
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        glFinish();
        const auto start = Clock::now();
        engine::Image* image = headless().readWindowPixels();
        times.push_back(msSince(start));
        benchmark::DoNotOptimize(image);
        engine::FramePool::current().drain();
    }
    return median(times);
}

void BM_WindowReadBack(benchmark::State& state)
{
    headless();
    for (auto _ : state) {
        benchmark::DoNotOptimize(headless().readWindowPixels());
        engine::FramePool::current().drain();
    }
}
BENCHMARK(BM_WindowReadBack)->Unit(benchmark::kMillisecond);

// A 320 × 480 screenshot with content (as the game saves photos), read back and saved as RGB.
double pngSaveMs(int repeats)
{
    headless();
    engine::SceneRunner::resetForTests();
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    runner->setRenderer(&renderer());
    runner->setFrameSize(engine::Size(kWidth, kHeight));
    runner->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
    engine::RenderTexture* rt = engine::make<engine::RenderTexture>(320, 480);
    rt->retain();
    engine::Texture* atlas = engine::make<engine::Texture>(makeAtlas(), 1.0f);
    rt->beginWithClear(0.9f, 0.95f, 1, 1);
    for (int i = 0; i < 60; ++i) {
        engine::Sprite* sprite = engine::make<engine::Sprite>(atlas, engine::Rect(0, 0, 64, 64));
        sprite->setPosition(float((i * 37) % 320), float((i * 71) % 480));
        sprite->setRotation(float(i * 13));
        rt->visitNode(sprite);
    }
    rt->end();
    const std::string path = (std::filesystem::temp_directory_path() / "pocket-bench-shot.png").string();
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        rt->saveToFile(path, false);
        times.push_back(msSince(start));
        engine::FramePool::current().drain();
    }
    std::filesystem::remove(path);
    rt->release();
    engine::SceneRunner::resetForTests();
    return median(times);
}

void BM_ScreenshotPngSave(benchmark::State& state)
{
    // Each iteration builds the picture untimed and reports the save alone.
    for (auto _ : state) state.SetIterationTime(pngSaveMs(1) / 1e3);
}
BENCHMARK(BM_ScreenshotPngSave)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void printFigures()
{
    printf("\n== figures (1080 x 1920 window, %u cores, renderer: %s) ==\n", std::thread::hardware_concurrency(),
           reinterpret_cast<const char*>((headless(), glGetString(GL_RENDERER))));
    for (bool nearest : {false, true}) {
        g_nearest = nearest;
        for (int size : {64, 16}) {
            const int engineN = largestN(engineWorkload(), size);
            unsigned calls = 0;
            const double engineMs = medianFrameMs(engineWorkload(), engineN, size, &calls);
            const int rawN = largestN(rawWorkload(), size);
            const int sdlN = largestN(sdlWorkload(), size);
            headless();
            printf("%s, %2dx%-2d sprites: largest N within %.1f ms: engine %d (median %.2f ms, %u draw call%s/frame), "
                   "raw GL %d (engine/raw %.2f), SDL2 %s %d (engine/SDL2 %.2f)\n",
                   nearest ? "nearest" : "linear", size, size, kBudgetMs, engineN, engineMs, calls,
                   calls == 1 ? "" : "s", rawN,
                   rawN > 0 ? double(engineN) / rawN : 0.0, sdlWorkload().backend.c_str(), sdlN,
                   sdlN > 0 ? double(engineN) / sdlN : 0.0);
        }
    }
    g_nearest = false;
    printf("CPU per visible node at 10,000 16x16 sprites: engine (update, visit, batch) %.0f ns; "
           "with GL submission and the driver's vertex work %.0f ns\n",
           cpuPerNodeNs(10000, false), cpuPerNodeNs(10000, true));
    printf("window read-back 1080 x 1920: %.2f ms\n", windowReadBackMs());
    printf("320 x 480 screenshot, read back + RGB PNG save: %.2f ms\n", pngSaveMs(11));
}

} // namespace

int main(int argc, char** argv)
{
    bool figures = true;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--no-figures") == 0) figures = false;
        else args.push_back(argv[i]);
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (figures) printFigures();
    // The workloads, the engine's singletons and the GL contexts they draw with are statics of
    // different files; destroyed at exit in no set order, a texture can outlive its context. Leave
    // without running them: the process owns nothing that needs an orderly end.
    fflush(stdout);
    fflush(stderr);
    _Exit(0);
}
