#include "game/draw/Sticker.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

#include <cmath>
#include <cstdlib>

namespace clinic::studio {
namespace {

using engine::BlendFunc;
using engine::RenderTexture;
using engine::Vec2;

// Keeps the cleared colour only where the drawn picture is opaque, scaled by its alpha.
constexpr BlendFunc kKeepUnderAlpha{BlendFunc::kZero, BlendFunc::kSrcAlpha};

// Copies of the silhouette laid round a circle to make the outline, and the angle between them.
constexpr int kBorderCopies = 18;
constexpr double kBorderStepDegrees = 20.0;

constexpr int kShadowZ = 1, kBorderZ = 2, kSpriteZ = 3;

constexpr double kPi = 3.14159265358979323846;

bool sameColor(const engine::RgbaF& a, const engine::RgbaF& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

void removeIfChild(engine::Node* parent, engine::Node* child)
{
    if (child && child->getParent() == parent) parent->removeChild(child, false);
}

// Has the render texture's sprite show a plain copy of its pixels. A texture once drawn into
// stays a render target to the driver, and a draw sampling it may wait for the GPU to finish: on
// the software rasteriser that wait came in every frame of an open menu (15–40 ms of its visit).
// The copy was never drawn into. It keeps its pixels to fill itself again on a new GL context.
void showPlainCopy(RenderTexture* texture)
{
    if (!texture || !texture->getSprite()) return;
    engine::Image* image = texture->newImage();
    if (!image) return;
    engine::Texture* copy = engine::make<engine::Texture>(image, texture->getTexture()->getPixelsPerUnit());
    if (!copy) return;
    engine::RefPtr<engine::Image> source(image);
    copy->setReloader([source](engine::Texture& t) { return t.updateWithImage(*source); });
    texture->getSprite()->setTexture(copy);
}

} // namespace

Sticker::~Sticker()
{
    if (m_sprite) m_sprite->release();
    if (m_borderRenderTexture) m_borderRenderTexture->release();
    if (m_shadowRenderTexture) m_shadowRenderTexture->release();
}

bool Sticker::init(engine::Sprite* sprite, float borderWidth, const engine::RgbaF& borderColor,
                               const engine::Size& shadowOffset, const engine::RgbaF& shadowColor)
{
    if (!engine::Sprite::init()) return false;
    engine::assignRetained(m_sprite, sprite);
    m_borderWidth = borderWidth;
    m_borderColor = borderColor;
    m_shadowOffset = shadowOffset;
    m_shadowColor = shadowColor;
    reload();
    return true;
}

// --- setters ---

void Sticker::setSprite(engine::Sprite* sprite)
{
    if (sprite != m_sprite) {
        removeIfChild(this, m_sprite);
        engine::assignRetained(m_sprite, sprite);
    }
    reload();
}

void Sticker::setBorderWidth(float width)
{
    if (width == m_borderWidth) return;
    m_borderWidth = width;
    reload();
}

void Sticker::setBorderColor(const engine::RgbaF& color)
{
    if (sameColor(color, m_borderColor)) return;
    m_borderColor = color;
    reload();
}

void Sticker::setShadowOffset(const engine::Size& offset)
{
    if (offset.width == m_shadowOffset.width && offset.height == m_shadowOffset.height) return;
    m_shadowOffset = offset;
    reload();
}

void Sticker::setShadowColor(const engine::RgbaF& color)
{
    if (sameColor(color, m_shadowColor)) return;
    m_shadowColor = color;
    reload();
}

void Sticker::setBorderRenderTexture(RenderTexture* texture)
{
    if (texture == m_borderRenderTexture) return;
    if (texture) texture->retain();
    if (m_borderRenderTexture) m_borderRenderTexture->releaseAtFrameEnd();
    m_borderRenderTexture = texture;
}

void Sticker::setShadowRenderTexture(RenderTexture* texture)
{
    if (texture == m_shadowRenderTexture) return;
    if (texture) texture->retain();
    if (m_shadowRenderTexture) m_shadowRenderTexture->releaseAtFrameEnd();
    m_shadowRenderTexture = texture;
}

void Sticker::setColor(const engine::Rgb& color)
{
    engine::Sprite::setColor(color);
    if (m_sprite) m_sprite->setColor(color);
    if (m_borderRenderTexture) m_borderRenderTexture->getSprite()->setColor(color);
    if (m_shadowRenderTexture) m_shadowRenderTexture->getSprite()->setColor(color);
}

// --- building ---

RenderTexture* Sticker::silhouette(engine::Sprite* sprite, const engine::RgbaF& color)
{
    if (!sprite) return nullptr;
    const engine::Size size = sprite->getContentSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0) return nullptr;
    RenderTexture* texture = engine::make<RenderTexture>(w, h);
    if (!texture) return nullptr;

    const bool ignoreAnchor = sprite->isIgnoreAnchorPointForPosition();
    const Vec2 anchor = sprite->getAnchorPoint();
    const Vec2 position = sprite->getPosition();
    const bool visible = sprite->isVisible();
    const BlendFunc blend = sprite->getBlendFunc();

    // Render textures hold premultiplied colour.
    texture->beginWithClear(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    sprite->setIgnoreAnchorPointForPosition(false);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    sprite->setVisible(true);
    sprite->setBlendFunc(kKeepUnderAlpha);
    texture->visitNode(sprite);
    texture->end();

    sprite->setIgnoreAnchorPointForPosition(ignoreAnchor);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setVisible(visible);
    sprite->setBlendFunc(blend);

    texture->setPosition(position);
    texture->setVisible(visible);
    return texture;
}

RenderTexture* Sticker::makeBorder() const
{
    const float b = m_borderWidth;
    RenderTexture* shape = silhouette(m_sprite, m_borderColor);
    if (!shape) return nullptr;
    shape->setVisible(true);
    const engine::Size size = shape->getSprite()->getContentSize();
    const float w = size.width, h = size.height;
    RenderTexture* border = engine::make<RenderTexture>(static_cast<int>(w + 2 * b), static_cast<int>(h + 2 * b));
    if (!border) return nullptr;
    border->begin();
    for (int k = 0; k < kBorderCopies; ++k) {
        // The first copy straight above the centre, then clockwise.
        const double a = kBorderStepDegrees * k * kPi / 180.0;
        shape->setPosition(Vec2(static_cast<float>(b + w * 0.5 + b * std::sin(a)),
                                static_cast<float>(b + h * 0.5 + b * std::cos(a))));
        border->visitNode(shape);
    }
    border->end();
    border->setPosition(m_sprite->getPosition());
    border->setVisible(m_sprite->isVisible());
    return border;
}

void Sticker::reload()
{
    removeIfChild(this, m_sprite);
    removeIfChild(this, m_borderRenderTexture);
    removeIfChild(this, m_shadowRenderTexture);

    // A negative width draws no outline either (it would shrink the texture under the picture).
    setBorderRenderTexture(m_borderWidth > 0 && m_sprite ? makeBorder() : nullptr);

    const engine::Size& offset = m_shadowOffset;
    RenderTexture* shadow = nullptr;
    if ((offset.width != 0 || offset.height != 0) && m_sprite) {
        engine::Sprite* outline = m_borderRenderTexture ? m_borderRenderTexture->getSprite() : m_sprite;
        shadow = silhouette(outline, m_shadowColor);
    }
    setShadowRenderTexture(shadow);

    engine::Size size;
    if (m_shadowRenderTexture) {
        const engine::Size shadowSize = m_shadowRenderTexture->getSprite()->getContentSize();
        size = engine::Size(shadowSize.width + std::abs(static_cast<int>(offset.width)),
                            shadowSize.height + std::abs(static_cast<int>(offset.height)));
    } else if (m_borderRenderTexture) {
        size = m_borderRenderTexture->getSprite()->getContentSize();
    } else if (m_sprite) {
        size = m_sprite->getContentSize();
    }
    setContentSize(size);

    const float ox = offset.width, oy = offset.height;
    const Vec2 front((size.width - ox) * 0.5f, (size.height - oy) * 0.5f);
    if (m_shadowRenderTexture) {
        m_shadowRenderTexture->setPosition(Vec2((size.width + ox) * 0.5f, (size.height + oy) * 0.5f));
        addChild(m_shadowRenderTexture, kShadowZ);
    }
    if (m_borderRenderTexture) {
        m_borderRenderTexture->setPosition(front);
        addChild(m_borderRenderTexture, kBorderZ);
    }
    if (m_sprite) {
        m_sprite->setPosition(front);
        addChild(m_sprite, kSpriteZ);
    }
    // Last: the shadow is made from the outline's sprite as the render texture shows it.
    showPlainCopy(m_borderRenderTexture);
    showPlainCopy(m_shadowRenderTexture);
}

} // namespace clinic::studio
