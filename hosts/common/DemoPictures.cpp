// The demo's pictures, drawn into images with a little antialiasing (4 × 4 samples a pixel).
#include "hosts/common/DemoPictures.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace pocketclinic::host::demo {

namespace {

// Fills an image from a coverage function (inside(x, y) for points in pixel units) and a colour.
engine::Image* paint(int w, int h, engine::Color4B color, const std::function<bool(float, float)>& inside)
{
    engine::Image* image = engine::Image::create(w, h);
    if (!image) return nullptr;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4)) ++hits;
            // Premultiplied: every channel scaled by the coverage.
            auto scale = [hits](uint8_t c) { return uint8_t(unsigned(c) * unsigned(hits) / 16u); };
            image->setPixel(x, y, engine::Color4B(scale(color.r), scale(color.g), scale(color.b), scale(color.a)));
        }
    }
    image->setPremultiplied(true);
    return image;
}

engine::Image* ball()
{
    return paint(96, 96, engine::Color4B(236, 92, 84, 255), [](float x, float y) {
        float dx = x - 48, dy = y - 48;
        return dx * dx + dy * dy <= 46.0f * 46.0f;
    });
}

engine::Image* star()
{
    // Inside a five-pointed star: the point's angle folded into one arm, compared with its edge.
    return paint(80, 80, engine::Color4B(255, 204, 51, 255), [](float x, float y) {
        float dx = x - 40, dy = 40 - y;
        float r = std::sqrt(dx * dx + dy * dy);
        if (r < 1e-3f) return true;
        const float pi = 3.14159265f;
        float a = std::atan2(dx, dy); // 0 at the top
        float arm = 2 * pi / 5;
        float t = std::fabs(std::fmod(a + 10 * arm + arm / 2, arm) - arm / 2) / (arm / 2); // 0 at a tip, 1 between
        float outer = 38, inner = 16;
        return r <= outer + (inner - outer) * t;
    });
}

engine::Image* button(bool pressed)
{
    engine::Color4B color = pressed ? engine::Color4B(40, 110, 170, 255) : engine::Color4B(64, 148, 220, 255);
    return paint(240, 88, color, [](float x, float y) {
        const float w = 240, h = 88, r = 30;
        float cx = std::fmin(std::fmax(x, r), w - r), cy = std::fmin(std::fmax(y, r), h - r);
        float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    });
}

} // namespace

engine::Texture2D* pictureTexture(const char* name)
{
    // Painted once per process. (Asking the cache for the name first would look for a file of
    // that name and count it as a missing asset.)
    static std::map<std::string, engine::RefPtr<engine::Image>> painted;
    engine::RefPtr<engine::Image>& image = painted[name];
    if (!image) {
        if (std::strcmp(name, kBall) == 0) image.reset(ball());
        else if (std::strcmp(name, kStar) == 0) image.reset(star());
        else if (std::strcmp(name, kButton) == 0) image.reset(button(false));
        else if (std::strcmp(name, kButtonPressed) == 0) image.reset(button(true));
    }
    return image ? engine::TextureCache::getInstance()->addImage(image.get(), name) : nullptr;
}

} // namespace pocketclinic::host::demo
