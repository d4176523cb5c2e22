// Pictures made in code for pixel tests.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <functional>

namespace rendertest {

// A width × height picture with straight-alpha colours from `color(x, y)`, y from the top.
inline engine::Image* makeImage(int width, int height, const std::function<engine::Rgba(int, int)>& color)
{
    engine::Image* image = engine::Image::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image->setPixel(x, y, color(x, y));
    image->setPremultiplied(false);
    return image;
}

// The same as a texture (premultiplied on upload) at `pixelsPerUnit`. Autoreleased.
inline engine::Texture* makeTexture(int width, int height, const std::function<engine::Rgba(int, int)>& color,
                                      float pixelsPerUnit = 1.0f)
{
    return engine::Texture::createWithImage(makeImage(width, height, color), pixelsPerUnit);
}

inline engine::Texture* solidTexture(int width, int height, engine::Rgba color, float pixelsPerUnit = 1.0f)
{
    return makeTexture(width, height, [=](int, int) { return color; }, pixelsPerUnit);
}

// Pixel (x, y) of an image read back from GL, y counted from the bottom row as GL does.
inline engine::Rgba glPixel(const engine::Image& image, int x, int yFromBottom)
{
    return image.getPixel(x, image.getHeight() - 1 - yFromBottom);
}

} // namespace rendertest
