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
engine::Image* paint(int w, int h, engine::Rgba color, const std::function<bool(float, float)>& inside)
{
    engine::Image* image = engine::make<engine::Image>(w, h);
    if (!image) return nullptr;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(float(x) + (float(sx) + 0.5f) / 4, float(y) + (float(sy) + 0.5f) / 4)) ++hits;
            // Premultiplied: every channel scaled by the coverage.
            auto scale = [hits](uint8_t c) { return uint8_t(unsigned(c) * unsigned(hits) / 16u); };
            image->setPixel(x, y, engine::Rgba{scale(color.r), scale(color.g), scale(color.b), scale(color.a)});
        }
    }
    image->setPremultiplied(true);
    return image;
}

engine::Image* ball()
{
    return paint(96, 96, engine::Rgba{236, 92, 84, 255}, [](float x, float y) {
        float dx = x - 48, dy = y - 48;
        return dx * dx + dy * dy <= 46.0f * 46.0f;
    });
}

engine::Image* star()
{
    // A five-pointed star: ten corners, alternately on the outer and the inner circle.
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 == 0 ? 38.0f : 15.5f;
        float a = 3.14159265f * float(i) / 5;
        px[i] = 40 + r * std::sin(a);
        py[i] = 41 - r * std::cos(a);
    }
    return paint(80, 80, engine::Rgba{255, 204, 51, 255}, [&](float x, float y) {
        bool inside = false; // even-odd rule
        for (int i = 0, j = 9; i < 10; j = i++)
            if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
                inside = !inside;
        return inside;
    });
}

engine::Image* roundedRect(int width, int height, float radius, bool pressed)
{
    engine::Rgba color = pressed ? engine::Rgba{40, 110, 170, 255} : engine::Rgba{64, 148, 220, 255};
    return paint(width, height, color, [=](float x, float y) {
        const float w = float(width), h = float(height), r = radius;
        float cx = std::fmin(std::fmax(x, r), w - r), cy = std::fmin(std::fmax(y, r), h - r);
        float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    });
}

} // namespace

engine::Texture* pictureTexture(const char* name)
{
    // Painted once per process. (Asking the cache for the name first would look for a file of
    // that name and count it as a missing asset.)
    static std::map<std::string, engine::RefPtr<engine::Image>> painted;
    engine::RefPtr<engine::Image>& image = painted[name];
    if (!image) {
        if (std::strcmp(name, kBall) == 0) image.reset(ball());
        else if (std::strcmp(name, kStar) == 0) image.reset(star());
        else if (std::strcmp(name, kButton) == 0) image.reset(roundedRect(240, 88, 30, false));
        else if (std::strcmp(name, kButtonPressed) == 0) image.reset(roundedRect(240, 88, 30, true));
        else if (std::strcmp(name, kItem) == 0) image.reset(roundedRect(136, 56, 18, false));
        else if (std::strcmp(name, kItemPressed) == 0) image.reset(roundedRect(136, 56, 18, true));
    }
    return image ? engine::TextureCache::instance()->addImage(image.get(), name) : nullptr;
}

} // namespace pocketclinic::host::demo
