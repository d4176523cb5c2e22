// Fixtures for scene, label and UI tests: a director with a 320 × 480 running scene, touches
// injected at design-space points, a log capture, and (for pixel tests) a headless GL context
// with the GLES2 renderer and a read-back of a node drawn into a render texture.
#pragma once

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/gles2/HeadlessGLContext.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stage {

inline std::string dataFile(const std::string& name)
{
    std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/")) + "/tests/engine/data/" + name;
}

// Log lines while alive.
class LogCapture {
public:
    LogCapture() { engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); }); }
    ~LogCapture() { engine::setLogSink({}); }
    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& part) const
    {
        for (const std::string& line : m_lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::vector<std::string> m_lines;
};

// A fresh director showing an empty scene in a 320 × 480 design space (one pixel per unit).
class StageTest : public testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::resetForTests();
        director()->setFrameSize(engine::Size(320, 480));
        director()->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
        m_scene = engine::Scene::create();
        director()->runWithScene(m_scene);
        director()->mainLoop(0);
    }
    void TearDown() override
    {
        engine::Director::resetForTests();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    engine::Scene* scene() const { return m_scene; }
    void frame(float dt = 1 / 60.f) { director()->mainLoop(dt); }

    // One finger (id 0), at design-space points.
    void touchBegan(engine::Vec2 p) { dispatcher()->touchBegan(director()->convertToUI(p)); }
    void touchMoved(engine::Vec2 p) { dispatcher()->touchMoved(director()->convertToUI(p)); }
    void touchEnded(engine::Vec2 p) { dispatcher()->touchEnded(director()->convertToUI(p)); }
    void touchCancelled(engine::Vec2 p) { dispatcher()->touchCancelled(director()->convertToUI(p)); }
    void tap(engine::Vec2 p)
    {
        touchBegan(p);
        touchEnded(p);
    }

private:
    static engine::TouchDispatcher* dispatcher() { return director()->getTouchDispatcher(); }
    engine::Scene* m_scene = nullptr;   // held by the director
};

// StageTest with a GL context and the GLES2 renderer installed in the director. The context
// lives for the whole test program (making one is slow); tests skip when EGL is unavailable.
class GLStageTest : public StageTest {
protected:
    void SetUp() override
    {
        static std::unique_ptr<engine::HeadlessGLContext> context = engine::HeadlessGLContext::create(320, 480);
        if (!context) GTEST_SKIP() << "no EGL / GL ES 2.0 here";
        context->makeCurrent();
        engine::GLContext::setCurrent(context.get());
        StageTest::SetUp();
        m_renderer = std::make_unique<engine::GLES2Renderer>();
        director()->setRenderer(m_renderer.get());
    }
    void TearDown() override
    {
        if (!m_renderer) return;
        StageTest::TearDown();
        director()->setRenderer(nullptr);
        m_renderer.reset();
    }

    // Draws `node` (by its own transform) into a cleared width × height render texture and reads
    // it back: rows top-down, premultiplied RGBA. The image is autoreleased.
    engine::Image* drawToImage(engine::Node* node, int width, int height)
    {
        engine::RenderTexture* target = engine::RenderTexture::create(width, height);
        if (!target) return nullptr;
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(node);
        target->end();
        return target->newImage();
    }

    std::unique_ptr<engine::GLES2Renderer> m_renderer;
};

} // namespace stage
