// A node that draws a rectangle of a texture: from a file, a texture and rectangle, or a sprite
// frame (trimmed and rotated atlas frames included). Tinted by its colour and opacity, blended
// with its own blend function, flipped on either axis.
//
// Texture rectangles are in design units with the origin at the texture's top-left corner.
// The content size is the (untrimmed) size of the rectangle; the sprite is placed by its anchor.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture;
class TextureCoverage;

class Sprite : public Node {
public:
    // All factories return autoreleased sprites, or null when the picture cannot be had.
    // An empty sprite: no texture, nothing drawn (a container that shows only its children).
    static Sprite* create();
    // A picture through the texture cache, whole.
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; null (and a log line) if no frame has that name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithFile(const std::string& fileName, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    // Strong reference; null draws nothing. Keeps the texture rectangle.
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture; }

    // The shown rectangle (design units, top-left origin); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    // `untrimmedSize`: the content size, with the rectangle placed by setOffsetPosition.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Lower-left corner of the drawn rectangle inside the content size (trimmed frames).
    const Vec2& getOffsetPosition() const { return m_offsetPosition; }

    // Shows `frame` (its texture, rectangle, rotation and trim). Retains the frame's texture.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // Whether the sprite shows that frame's texture and rectangle now.
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new frame for what is shown now. Autoreleased.
    SpriteFrame* displayFrame() const;
    // Frame animations hand frames over as Ref; anything but a SpriteFrame is ignored.
    void setDisplayFrameFromAnimation(Ref* frame) override;

    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    BlendFunc getBlendFunc() const { return m_blend; }

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Rgb& color) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The quad in the sprite's own space (premultiplied colour), as draw() sends it transformed.
    const Quad& getQuad() const { return m_quad; }
    // What draw() sends instead, in the same space, when the texture says where the picture shows
    // anything (Texture::getCoverage) and leaving the rest out pays: quads over the parts of
    // m_quad that show something, with its texture coordinates and colour (none when nothing
    // shows). Null when the sprite is drawn as its one quad. Valid until the sprite changes.
    const std::vector<Quad>* getTrimmedQuads();
    // Whether sprites may be drawn trimmed (on by default); for comparing pixels with and without.
    static void setTrimming(bool on);

protected:
    Sprite();
    void updateQuadPositions();
    void updateQuadTexCoords();
    void updateQuadColor();

    Texture* m_texture = nullptr;   // strong
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_offsetPosition;
    // Offset of the frame in use, design units (centre offset, y up); kept for setFlipX/Y.
    Vec2 m_unflippedOffset;
    BlendFunc m_blend = BlendFunc::kPremultiplied;
    bool m_flipX = false;
    bool m_flipY = false;
    Quad m_quad{};

private:
    void updateTrimmedQuads();

    // getTrimmedQuads()'s quads, worked out from m_trimmedFrom (held so that a new coverage of the
    // texture is told from the old) whenever that or the quad changes.
    std::vector<Quad> m_trimmedQuads;
    std::shared_ptr<const TextureCoverage> m_trimmedFrom;
    bool m_trimmed = false;
    bool m_trimmedStale = true;
};

} // namespace engine
