#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture.h"

namespace engine {

namespace {
float pixelsPerUnitOf(const Texture* texture) { return texture ? texture->getPixelsPerUnit() : 1.0f; }
} // namespace

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect)
    : SpriteFrame(texture, Rect(rect.origin * pixelsPerUnitOf(texture), rect.size * pixelsPerUnitOf(texture)), false,
                  Vec2(), rect.size * pixelsPerUnitOf(texture))
{
}

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                         const Size& originalSizeInPixels)
    : m_rectInPixels(rectInPixels), m_rotated(rotated), m_offsetInPixels(offsetInPixels),
      m_originalSizeInPixels(originalSizeInPixels)
{
    setTexture(texture);
}

SpriteFrame::~SpriteFrame()
{
    if (m_texture) m_texture->release();
}

void SpriteFrame::setTexture(Texture* texture) { assignRetained(m_texture, texture); }

float SpriteFrame::unitsPerPixel() const { return m_texture ? 1.0f / m_texture->getPixelsPerUnit() : 1.0f; }

Rect SpriteFrame::getRect() const
{
    const float k = unitsPerPixel();
    return Rect(m_rectInPixels.origin * k, m_rectInPixels.size * k);
}

Vec2 SpriteFrame::getOffset() const { return m_offsetInPixels * unitsPerPixel(); }

Size SpriteFrame::getOriginalSize() const { return m_originalSizeInPixels * unitsPerPixel(); }

} // namespace engine
