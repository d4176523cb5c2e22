// A gtest fixture for pixel tests: a headless GL ES 2.0 context (EGL surfaceless, llvmpipe without
// a GPU) whose offscreen window is 640 × 960 pixels, the GLES2 renderer installed in a fresh
// scene runner with a 320 × 480 NoBorder design space (2 pixels per unit), and empty caches.
//
//     TEST_F(GLFixture, ...) {
//         engine::RenderTexture* rt = engine::make<engine::RenderTexture>(8, 8);
//         rt->beginWithClear(0, 0, 1, 1); ... rt->end();
//         expectPixel(*rt->newImage(), 3, 4, {0, 0, 255, 255});
//     }
//
// Tests are skipped when no GL ES 2.0 context can be had.
#pragma once

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRecovery.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/gles2/HeadlessGLContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GLFixture : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 640;
    static constexpr int kWindowHeight = 960;

    void SetUp() override
    {
        engine::SceneRunner::resetForTests();
        m_context = engine::HeadlessGLContext::create(kWindowWidth, kWindowHeight);
        if (!m_context) GTEST_SKIP() << "no headless GL ES 2.0 context";
        engine::GLContext::setCurrent(m_context.get());
        m_renderer = std::make_unique<engine::GLES2Renderer>();
        engine::SceneRunner* runner = engine::SceneRunner::instance();
        runner->setGLDefaultsHandler(&engine::GLES2Renderer::setGLDefaults);
        runner->setGLDefaultValues();
        runner->setFrameSize(engine::Size(kWindowWidth, kWindowHeight));
        runner->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        runner->setRenderer(m_renderer.get());
    }

    void TearDown() override
    {
        engine::setLogSink(nullptr);
        engine::SceneRunner::resetForTests();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FramePool::current().drain();
        m_renderer.reset();
        engine::GLContext::setCurrent(nullptr);
        m_context.reset();
    }

    engine::GLES2Renderer& renderer() { return *m_renderer; }
    engine::HeadlessGLContext& context() { return *m_context; }

    // The context is lost (as when the app goes to the background) and a new one takes over;
    // the engine then recovers. Preserves render textures first, as the host does on pause.
    void loseAndRecoverContext()
    {
        engine::preserveGLContents();
        m_context.reset();
        m_context = engine::HeadlessGLContext::create(kWindowWidth, kWindowHeight);
        ASSERT_TRUE(m_context);
        engine::GLContext::setCurrent(m_context.get());
        engine::recoverGLContext();
    }

    // One scene runner frame (update, draw of the running scene), then the window read back.
    engine::Image* frame(float dt = 1.0f / 60)
    {
        engine::SceneRunner::instance()->mainLoop(dt);
        return m_context->readWindowPixels();
    }

    // A scratch directory for files this test writes; emptied per test.
    std::string tempDir()
    {
        const char* base = std::getenv("POCKET_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp/pocket-test-tmp") / "render" /
                                    (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }

    // Collects log lines until the test ends.
    std::vector<std::string>& captureLog()
    {
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        return m_log;
    }

private:
    std::unique_ptr<engine::HeadlessGLContext> m_context;
    std::unique_ptr<engine::GLES2Renderer> m_renderer;
    std::vector<std::string> m_log;
};

// Within `tolerance` per channel; the failure names the place, expected and actual colours.
inline ::testing::AssertionResult pixelNear(const engine::Image& image, int x, int y, engine::Rgba expected,
                                            int tolerance = 2)
{
    const engine::Rgba actual = image.getPixel(x, y);
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") of a " << image.getWidth() << " x " << image.getHeight()
           << " image: expected (" << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ", "
           << int(expected.a) << "), got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << ", " << int(actual.a) << ")";
}
