// Pixel tests of the drawing studio: the GL fixture (640 × 960 window, 320 × 480 design space)
// plus a running scene, frames, touches in design units, and helpers to read render textures.
#pragma once

#include "support/GLFixture.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"

#include <cmath>

class StudioFixture : public GLFixture {
protected:
    static constexpr float kFrameTime = 1.0f / 60;

    engine::SceneRunner* runner() const { return engine::SceneRunner::instance(); }

    // A running scene to put nodes on (entered at once).
    engine::Scene* stage()
    {
        if (!m_scene) {
            m_scene = engine::make<engine::Scene>();
            runner()->runWithScene(m_scene);
        }
        return m_scene;
    }

    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) runner()->mainLoop(kFrameTime);
    }
    // Whole frames covering `seconds` (0.4 s is 24).
    void advance(float seconds) { step(static_cast<int>(std::ceil(seconds / kFrameTime - 1e-3f))); }

    // A window of `pixels` with the game's design space: 320 units wide, as tall as its shape makes it.
    void setScreen(engine::Size pixels)
    {
        runner()->setFrameSize(pixels);
        runner()->setDesignResolutionSize(320, 320 * pixels.height / pixels.width, engine::ResolutionPolicy::NoBorder);
    }

    // Fingers, design units (origin bottom-left); `id` tells them apart.
    engine::TouchDispatcher* touches() const { return runner()->getTouchDispatcher(); }
    void press(engine::Vec2 p, int id = 0) { touches()->touchesBegan({{id, runner()->convertToUI(p)}}); }
    void move(engine::Vec2 p, int id = 0) { touches()->touchesMoved({{id, runner()->convertToUI(p)}}); }
    void release(engine::Vec2 p, int id = 0) { touches()->touchesEnded({{id, runner()->convertToUI(p)}}); }
    void tap(engine::Vec2 p, int id = 0) { press(p, id); release(p, id); }

    // A w × h picture of one straight colour, at one texel per design unit.
    static engine::Texture* solidTexture(int w, int h, engine::Rgba color)
    {
        engine::Image* image = engine::make<engine::Image>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image->setPixel(x, y, color);
        return engine::make<engine::Texture>(image, 1.0f);
    }
    static engine::SpriteFrame* solidFrame(int w, int h, engine::Rgba color)
    {
        engine::Texture* texture = solidTexture(w, h, color);
        return engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, float(w), float(h)));
    }

    // The pixel at (x, y) of a render texture's read-back, y counted up from the bottom (the
    // render texture's own space: one pixel per design unit).
    static engine::Rgba at(const engine::Image& image, int x, int y)
    {
        return image.getPixel(x, image.getHeight() - 1 - y);
    }

private:
    engine::Scene* m_scene = nullptr;   // owned by the scene runner
};

// A render texture's read-back addressed in design units: the studio's canvas and doodle hold the
// window's pixels (2 a unit on the fixture's 640 × 960 window).
struct UnitPixels {
    engine::RefPtr<engine::Image> image;
    float pixelsPerUnit = 1;
    // The pixel in the middle of the unit square at (x, y), y counted up from the bottom.
    engine::Rgba at(float x, float y) const
    {
        const int px = static_cast<int>(std::floor((x + 0.5f) * pixelsPerUnit));
        const int py = static_cast<int>(std::floor((y + 0.5f) * pixelsPerUnit));
        return image->getPixel(px, image->getHeight() - 1 - py);
    }
};
inline UnitPixels unitPixels(const engine::RenderTexture* texture)
{
    return {engine::RefPtr<engine::Image>(texture->newImage()), texture->getPixelsPerUnit()};
}

// Within `tolerance` per channel of `expected`; the failure names the place and both colours.
inline ::testing::AssertionResult colorNear(const engine::Image& image, int x, int y, engine::Rgba expected,
                                            int tolerance = 3)
{
    return pixelNear(image, x, image.getHeight() - 1 - y, expected, tolerance);
}
// The same at the unit (x, y) of a read-back in design units.
inline ::testing::AssertionResult colorNear(const UnitPixels& pixels, float x, float y, engine::Rgba expected,
                                            int tolerance = 3)
{
    const int px = static_cast<int>(std::floor((x + 0.5f) * pixels.pixelsPerUnit));
    const int py = static_cast<int>(std::floor((y + 0.5f) * pixels.pixelsPerUnit));
    return pixelNear(*pixels.image, px, pixels.image->getHeight() - 1 - py, expected, tolerance)
           << " (unit " << x << ", " << y << " at " << pixels.pixelsPerUnit << " pixels a unit)";
}
