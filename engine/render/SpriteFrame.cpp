/*
 * Keeps a texture region in pixels and converts it to design units on request, through the
 * texture's pixels per unit. Both factories end in createWithPixels, which hands out an
 * autoreleased frame.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect)
{
    const float ppu = texture ? texture->getPixelsPerUnit() : 1.0f;
    // At 2 pixels a unit, a 10 x 20 rectangle at (5, 5) becomes 20 x 40 pixels at (10, 10).
    const Rect pixels(rect.origin * ppu, rect.size * ppu);
    return createWithPixels(texture, pixels, false, Vec2(), pixels.size);
}

SpriteFrame* SpriteFrame::createWithPixels(Texture* texture, const Rect& rectInPixels, bool rotated,
                                           const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    auto* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->m_rectInPixels = rectInPixels;
    frame->m_rotated = rotated;
    frame->m_offsetInPixels = offsetInPixels;
    frame->m_originalSizeInPixels = originalSizeInPixels;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame()
{
    if (m_texture) m_texture->release();
}

void SpriteFrame::setTexture(Texture* texture) { assignRetained(m_texture, texture); }

// Worked out at each call, so after setTexture the unit sizes follow the new texture's factor
// while the pixel values stay.
float SpriteFrame::unitsPerPixel() const { return m_texture ? 1.0f / m_texture->getPixelsPerUnit() : 1.0f; }

Rect SpriteFrame::getRect() const
{
    const float k = unitsPerPixel();
    return Rect(m_rectInPixels.origin * k, m_rectInPixels.size * k);
}

Vec2 SpriteFrame::getOffset() const { return m_offsetInPixels * unitsPerPixel(); }

Size SpriteFrame::getOriginalSize() const { return m_originalSizeInPixels * unitsPerPixel(); }

} // namespace engine
