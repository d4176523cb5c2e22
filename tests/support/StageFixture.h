// Extras for label, nine-patch, particle and UI tests on top of DirectorFixture: test data paths,
// a log capture, and a fixture with a headless GL context and the GLES2 renderer that reads back
// what a node draws into a render texture.
#pragma once

#include "support/DirectorFixture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/gles2/HeadlessGLContext.h"

#include <memory>
#include <string>
#include <vector>

namespace stage {

// A file of tests/engine/data/.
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
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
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

// DirectorFixture with a GL context and the GLES2 renderer installed in the director. The context
// lives for the whole test program (making one is slow); tests skip where EGL is unavailable.
class GLStageTest : public DirectorFixture {
protected:
    void SetUp() override
    {
        static std::unique_ptr<engine::HeadlessGLContext> context = engine::HeadlessGLContext::create(64, 64);
        if (!context) GTEST_SKIP() << "no EGL / GL ES 2.0 here";
        context->makeCurrent();
        engine::GLContext::setCurrent(context.get());
        DirectorFixture::SetUp();
        m_renderer = std::make_unique<engine::GLES2Renderer>();
        director()->setRenderer(m_renderer.get());
    }
    void TearDown() override
    {
        if (!m_renderer) return;
        DirectorFixture::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        director()->setRenderer(nullptr);
        m_renderer.reset();
    }

    // Draws `node` (by its own transform) into a cleared width × height render texture (one pixel
    // per design unit) and reads it back: rows top-down, premultiplied RGBA. Autoreleased.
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
