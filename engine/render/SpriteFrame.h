// A region of a texture that a sprite shows: its rectangle in the texture, whether it is stored
// rotated, and how it sits in the untrimmed picture.
//
// Rotated frames are stored turned 90° clockwise in the texture: the rectangle's size is the
// upright size, and the region it occupies in the texture is (height × width).
// Offset: from the centre of the untrimmed picture to the centre of the trimmed rectangle, y up.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // The whole of `rect` (design units, origin top-left of the texture), untrimmed. Autoreleased.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    // Everything in texture pixels, as atlases give it. Autoreleased.
    static SpriteFrame* createWithPixels(Texture* texture, const Rect& rectInPixels, bool rotated,
                                         const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    ~SpriteFrame() override;

    // Strong: the frame retains its texture.
    Texture* getTexture() const { return m_texture; }
    void setTexture(Texture* texture);

    bool isRotated() const { return m_rotated; }
    const Rect& getRectInPixels() const { return m_rectInPixels; }
    const Vec2& getOffsetInPixels() const { return m_offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }
    // The same in design units (pixels ÷ the texture's pixels per unit).
    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

private:
    SpriteFrame() = default;
    float unitsPerPixel() const;

    Texture* m_texture = nullptr;
    Rect m_rectInPixels;
    bool m_rotated = false;
    Vec2 m_offsetInPixels;
    Size m_originalSizeInPixels;
};

} // namespace engine
