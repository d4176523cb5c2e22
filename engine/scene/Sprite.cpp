#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <utility>

namespace engine {
namespace {

Sprite* finish(Sprite* sprite, bool ok)
{
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

uint8_t scaled(uint8_t channel, uint8_t opacity) { return uint8_t((channel * opacity + 127) / 255); }

} // namespace

Sprite::Sprite() { m_anchorPoint = Vec2(0.5f, 0.5f); }

Sprite::~Sprite()
{
    if (m_texture) m_texture->release();
}

Sprite* Sprite::create()
{
    auto* s = new Sprite();
    return finish(s, s->init());
}
Sprite* Sprite::create(const std::string& fileName)
{
    auto* s = new Sprite();
    return finish(s, s->initWithFile(fileName));
}
Sprite* Sprite::create(const std::string& fileName, const Rect& rect)
{
    auto* s = new Sprite();
    return finish(s, s->initWithFile(fileName, rect));
}
Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    auto* s = new Sprite();
    return finish(s, s->initWithTexture(texture));
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    auto* s = new Sprite();
    return finish(s, s->initWithTexture(texture, rect, rotated));
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    auto* s = new Sprite();
    return finish(s, s->initWithSpriteFrame(frame));
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    auto* s = new Sprite();
    return finish(s, s->initWithSpriteFrameName(frameName));
}

bool Sprite::init()
{
    if (!Node::init()) return false;
    m_anchorPoint = Vec2(0.5f, 0.5f);
    setTexture(nullptr);
    setTextureRect(Rect());
    updateQuadColor();
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!texture) return false;
    const Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture || !Node::init()) return false;
    m_anchorPoint = Vec2(0.5f, 0.5f);
    m_blend = BlendFunc::kPremultiplied;
    m_flipX = m_flipY = false;
    m_unflippedOffset = Vec2();
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    updateQuadColor();
    return true;
}

bool Sprite::initWithFile(const std::string& fileName)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture && initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    return texture && initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture)
{
    assignRetained(m_texture, texture);
    updateQuadTexCoords();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    updateQuadTexCoords();
    updateQuadPositions();
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame) return;
    m_unflippedOffset = frame->getOffset();
    if (frame->getTexture() != m_texture) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated;
}

SpriteFrame* Sprite::displayFrame() const
{
    if (!m_texture) return nullptr;
    const float ppu = m_texture->getPixelsPerUnit();
    const Rect pixels(m_rect.origin * ppu, m_rect.size * ppu);
    return SpriteFrame::createWithPixels(m_texture, pixels, m_rectRotated, m_unflippedOffset * ppu,
                                         m_contentSize * ppu);
}

void Sprite::setDisplayFrameFromAnimation(Ref* frame)
{
    if (auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame)) setDisplayFrame(spriteFrame);
}

void Sprite::setFlipX(bool flip)
{
    if (m_flipX == flip) return;
    m_flipX = flip;
    updateQuadTexCoords();
    updateQuadPositions();
}

void Sprite::setFlipY(bool flip)
{
    if (m_flipY == flip) return;
    m_flipY = flip;
    updateQuadTexCoords();
    updateQuadPositions();
}

void Sprite::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    updateQuadColor();
}

void Sprite::setColor(const Color3B& color)
{
    Node::setColor(color);
    updateQuadColor();
}

void Sprite::updateQuadPositions()
{
    // A trimmed rectangle sits inside the untrimmed content size, moved by the frame's offset.
    const float ox = m_flipX ? -m_unflippedOffset.x : m_unflippedOffset.x;
    const float oy = m_flipY ? -m_unflippedOffset.y : m_unflippedOffset.y;
    m_offsetPosition = Vec2((m_contentSize.width - m_rect.size.width) * 0.5f + ox,
                            (m_contentSize.height - m_rect.size.height) * 0.5f + oy);
    const float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
    const float x2 = x1 + m_rect.size.width, y2 = y1 + m_rect.size.height;
    m_quad.bl.x = x1; m_quad.bl.y = y1;
    m_quad.br.x = x2; m_quad.br.y = y1;
    m_quad.tl.x = x1; m_quad.tl.y = y2;
    m_quad.tr.x = x2; m_quad.tr.y = y2;
}

void Sprite::updateQuadTexCoords()
{
    if (!m_texture || m_texture->getPixelsWide() <= 0 || m_texture->getPixelsHigh() <= 0) return;
    const float ppu = m_texture->getPixelsPerUnit();
    const float w = float(m_texture->getPixelsWide()), h = float(m_texture->getPixelsHigh());
    const float rx = m_rect.origin.x * ppu, ry = m_rect.origin.y * ppu;
    const float rw = m_rect.size.width * ppu, rh = m_rect.size.height * ppu;
    // v counts from the picture's top row; a framebuffer's texture has its top row last.
    auto v = [&](float fromTop) { return m_texture->isFlippedY() ? 1.0f - fromTop : fromTop; };
    if (m_rectRotated) {
        // Stored turned 90° clockwise: the region is rh wide and rw high.
        float left = rx / w, right = (rx + rh) / w, top = ry / h, bottom = (ry + rw) / h;
        if (m_flipX) std::swap(top, bottom);
        if (m_flipY) std::swap(left, right);
        m_quad.bl.u = left;  m_quad.bl.v = v(top);
        m_quad.br.u = left;  m_quad.br.v = v(bottom);
        m_quad.tl.u = right; m_quad.tl.v = v(top);
        m_quad.tr.u = right; m_quad.tr.v = v(bottom);
    } else {
        float left = rx / w, right = (rx + rw) / w, top = ry / h, bottom = (ry + rh) / h;
        if (m_flipX) std::swap(left, right);
        if (m_flipY) std::swap(top, bottom);
        m_quad.bl.u = left;  m_quad.bl.v = v(bottom);
        m_quad.br.u = right; m_quad.br.v = v(bottom);
        m_quad.tl.u = left;  m_quad.tl.v = v(top);
        m_quad.tr.u = right; m_quad.tr.v = v(top);
    }
}

void Sprite::updateQuadColor()
{
    const uint8_t r = scaled(m_color.r, m_opacity), g = scaled(m_color.g, m_opacity), b = scaled(m_color.b, m_opacity);
    for (Vertex* vertex : {&m_quad.bl, &m_quad.br, &m_quad.tl, &m_quad.tr}) {
        vertex->r = r;
        vertex->g = g;
        vertex->b = b;
        vertex->a = m_opacity;
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& t)
{
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    // Invisible under "over" (not under every blend: a silhouette's (ZERO, SRC_ALPHA) clears).
    if (m_opacity == 0 && m_blend == BlendFunc::kPremultiplied) return;
    Quad quad = m_quad;
    for (Vertex* vertex : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        const float x = vertex->x, y = vertex->y;
        vertex->x = t.a * x + t.c * y + t.tx;
        vertex->y = t.b * x + t.d * y + t.ty;
    }
    // Over with an opaque picture at full opacity is a plain copy: skip blending.
    BlendFunc blend = m_blend;
    if (blend == BlendFunc::kPremultiplied && m_opacity == 255 && m_texture->isOpaque()) blend = BlendFunc::kDisable;
    renderer.drawQuads(m_texture, &quad, 1, blend);
}

} // namespace engine
