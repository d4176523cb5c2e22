#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureCoverage.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {


uint8_t scaled(uint8_t channel, uint8_t opacity) { return uint8_t((channel * opacity + 127) / 255); }

bool g_trimming = true;

// More quads than this cost more in setup than the fill they save.
constexpr size_t kMaxTrimmedQuads = 96;

// Whether a fully transparent black source leaves the destination as it was: only then may the
// parts of a picture that show nothing be left undrawn.
bool keepsDestinationUnderZero(BlendFunc blend)
{
    constexpr uint32_t kOneMinusSrcColor = 0x0301;   // GL_ONE_MINUS_SRC_COLOR
    return blend.dst == BlendFunc::kOne || blend.dst == BlendFunc::kOneMinusSrcAlpha || blend.dst == kOneMinusSrcColor;
}

} // namespace

Sprite::Sprite() { m_anchorPoint = Vec2(0.5f, 0.5f); }

Sprite::~Sprite()
{
    if (m_texture) m_texture->release();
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

bool Sprite::init(Texture* texture)
{
    if (!texture) return false;
    const Size size = texture->getContentSize();
    return init(texture, Rect(0, 0, size.width, size.height), false);
}

bool Sprite::init(Texture* texture, const Rect& rect, bool rotated)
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

bool Sprite::init(const std::string& fileName)
{
    Texture* texture = TextureCache::instance()->addImage(fileName);
    return texture && init(texture);
}

bool Sprite::init(const std::string& fileName, const Rect& rect)
{
    Texture* texture = TextureCache::instance()->addImage(fileName);
    return texture && init(texture, rect, false);
}

bool Sprite::init(SpriteFrame* frame)
{
    if (!frame || !init(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::init(FrameName name)
{
    SpriteFrame* frame = SpriteFrameCache::instance()->getSpriteFrameByName(name.name);
    return frame && init(frame);
}

void Sprite::setTexture(Texture* texture)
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
    return make<SpriteFrame>(m_texture, pixels, m_rectRotated, m_unflippedOffset * ppu,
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

void Sprite::setColor(const Rgb& color)
{
    Node::setColor(color);
    updateQuadColor();
}

void Sprite::updateQuadPositions()
{
    m_trimmedStale = true;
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
    m_trimmedStale = true;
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
    auto paint = [&](Quad& quad) {
        for (Vertex* vertex : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
            vertex->r = r;
            vertex->g = g;
            vertex->b = b;
            vertex->a = m_opacity;
        }
    };
    paint(m_quad);
    // Fades change the colour every frame: the trimmed quads keep their shape.
    for (Quad& quad : m_trimmedQuads) paint(quad);
}

void Sprite::setTrimming(bool on) { g_trimming = on; }

const std::vector<Quad>* Sprite::getTrimmedQuads()
{
    if (!g_trimming || !m_texture) return nullptr;
    if (m_trimmedStale || m_texture->getCoverage() != m_trimmedFrom) updateTrimmedQuads();
    return m_trimmed ? &m_trimmedQuads : nullptr;
}

void Sprite::updateTrimmedQuads()
{
    m_trimmedStale = false;
    m_trimmedFrom = m_texture->getCoverage();
    m_trimmed = false;
    m_trimmedQuads.clear();
    const TextureCoverage* coverage = m_trimmedFrom.get();
    if (!coverage || m_texture->isFlippedY() || coverage->getWidth() != m_texture->getPixelsWide() ||
        coverage->getHeight() != m_texture->getPixelsHigh())
        return;

    // The region of the texture the sprite shows, in texels; a rotated frame's is turned.
    const float ppu = m_texture->getPixelsPerUnit();
    const float rx = m_rect.origin.x * ppu, ry = m_rect.origin.y * ppu;
    const float rw = m_rect.size.width * ppu, rh = m_rect.size.height * ppu;
    const float regionW = m_rectRotated ? rh : rw, regionH = m_rectRotated ? rw : rh;
    if (!(regionW * regionH >= float(TextureCoverage::kMinTexels))) return;
    const float w = float(m_texture->getPixelsWide()), h = float(m_texture->getPixelsHigh());
    // Beyond the texture, sampling repeats its edge texels, which the coverage does not cover.
    if (rx < 0 || ry < 0 || rx + regionW > w || ry + regionH > h) return;
    const TextureCoverage::Box region{rx, ry, rx + regionW, ry + regionH};
    std::vector<TextureCoverage::Box> boxes;
    coverage->cover(region, boxes);
    double shown = 0;
    for (const TextureCoverage::Box& box : boxes) shown += double(box.x1 - box.x0) * (box.y1 - box.y0);
    if (boxes.size() > kMaxTrimmedQuads || shown > TextureCoverage::kMaxShownShare * regionW * regionH) return;

    // A box's corners as updateQuadTexCoords maps the region's: texture x runs along the local x
    // axis (the local y axis for a rotated frame), texture y (down) along the other, each from the
    // edge that flips and rotation give. Fractions 0 and 1 land exactly on the quad's edges.
    const float x1 = m_quad.bl.x, x2 = m_quad.tr.x, y1 = m_quad.bl.y, y2 = m_quad.tr.y;
    float alongU0, alongU1, alongV0, alongV1;
    if (m_rectRotated) {
        alongU0 = m_flipY ? y2 : y1;
        alongV0 = m_flipX ? x2 : x1;
        alongU1 = m_flipY ? y1 : y2;
        alongV1 = m_flipX ? x1 : x2;
    } else {
        alongU0 = m_flipX ? x2 : x1;
        alongV0 = m_flipY ? y1 : y2;
        alongU1 = m_flipX ? x1 : x2;
        alongV1 = m_flipY ? y2 : y1;
    }
    const float left = rx / w, right = (rx + regionW) / w, top = ry / h, bottom = (ry + regionH) / h;
    auto fraction = [](float at, float from, float to) {
        if (at <= from) return 0.0f;
        if (at >= to) return 1.0f;
        return (at - from) / (to - from);
    };
    const Vertex colour = m_quad.bl;
    auto corner = [&](float fu, float fv) {
        Vertex v = colour;
        const float alongU = std::lerp(alongU0, alongU1, fu), alongV = std::lerp(alongV0, alongV1, fv);
        v.x = m_rectRotated ? alongV : alongU;
        v.y = m_rectRotated ? alongU : alongV;
        v.u = std::lerp(left, right, fu);
        v.v = std::lerp(top, bottom, fv);
        return v;
    };
    m_trimmedQuads.reserve(boxes.size());
    for (const TextureCoverage::Box& box : boxes) {
        const float fu0 = fraction(box.x0, region.x0, region.x1), fu1 = fraction(box.x1, region.x0, region.x1);
        const float fv0 = fraction(box.y0, region.y0, region.y1), fv1 = fraction(box.y1, region.y0, region.y1);
        // bl and tr opposite, as in every quad.
        m_trimmedQuads.push_back(Quad{corner(fu0, fv0), corner(fu1, fv0), corner(fu0, fv1), corner(fu1, fv1)});
    }
    m_trimmed = true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& t)
{
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    // Invisible under "over" (not under every blend: a silhouette's (ZERO, SRC_ALPHA) clears).
    if (m_opacity == 0 && m_blend == BlendFunc::kPremultiplied) return;
    // Over with an opaque picture at full opacity is a plain copy: skip blending.
    BlendFunc blend = m_blend;
    if (blend == BlendFunc::kPremultiplied && m_opacity == 255 && m_texture->isOpaque()) blend = BlendFunc::kDisable;
    auto toWorld = [&t](Quad& quad) {
        for (Vertex* vertex : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
            const float x = vertex->x, y = vertex->y;
            vertex->x = t.a * x + t.c * y + t.tx;
            vertex->y = t.b * x + t.d * y + t.ty;
        }
    };
    // Turned, the trimmed quads' edges that meet other quads part-way (bands of different spans)
    // are no longer exactly shared once transformed, and a pixel on one may be missed or drawn
    // twice: a turned sprite is drawn whole.
    if (t.b == 0 && t.c == 0 && keepsDestinationUnderZero(blend)) {
        if (const std::vector<Quad>* trimmed = getTrimmedQuads()) {
            if (trimmed->empty()) return;
            // Rendering is on one thread; the renderer copies the quads before this is reused.
            static std::vector<Quad> world;
            world.assign(trimmed->begin(), trimmed->end());
            for (Quad& quad : world) toWorld(quad);
            renderer.drawQuads(m_texture, world.data(), world.size(), blend);
            return;
        }
    }
    Quad quad = m_quad;
    toWorld(quad);
    renderer.drawQuads(m_texture, &quad, 1, blend);
}

} // namespace engine
