/*
 * Turns a sprite frame, cap insets and a content size into a cached list of quads, and draws them
 * tinted. The init overloads that look up a picture or a cached frame end in the one taking a
 * frame, which stores it through setSpriteFrame. Changes to frame, insets or size only mark the
 * cache dirty; the next getQuads, usually from draw, rebuilds it. Colour, opacity and the world
 * transform are applied to copies at draw time, so changing them costs no rebuild.
 */
#include "engine/scene/NinePatchSprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <algorithm>

namespace engine {
namespace {

// One axis of the nine-patch: three source intervals of the picture and where they land.
struct Axis {
    float src[4];   // 0, first cap, start of last cap, picture length
    float dst[4];   // 0, ..., drawn length
};

Axis makeAxis(float length, float capStart, float capEnd, float drawn)
{
    capStart = std::clamp(capStart, 0.f, length);
    // The second cap gets only what the first leaves, so src never runs backwards: caps 20 and 15
    // on a length of 30 become 20 and 10.
    capEnd = std::clamp(capEnd, 0.f, length - capStart);
    Axis a{{0, capStart, length - capEnd, length}, {0, capStart, drawn - capEnd, drawn}};
    if (capStart + capEnd > drawn) {
        float k = capStart + capEnd > 0 ? drawn / (capStart + capEnd) : 0;
        // Both inner edges meet, leaving the centre no width. Caps 10 and 20 drawn at 15 give k =
        // 0.5 and dst 0, 5, 5, 15.
        a.dst[1] = a.dst[2] = capStart * k;
    }
    return a;
}

} // namespace

NinePatchSprite::NinePatchSprite() : m_blend(BlendFunc::kPremultiplied)
{
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

NinePatchSprite::~NinePatchSprite()
{
    if (m_frame) m_frame->release();
}

bool NinePatchSprite::init() { return Node::init(); }

bool NinePatchSprite::init(const std::string& fileName, const Rect& capInsets)
{
    Texture* texture = TextureCache::instance()->addImage(fileName);
    if (!texture) {
        log("nine-patch: no picture %s", fileName.c_str());
        return false;
    }
    return init(make<SpriteFrame>(texture, Rect(Vec2(), texture->getContentSize())), capInsets);
}

bool NinePatchSprite::init(FrameName name, const Rect& capInsets)
{
    SpriteFrame* frame = SpriteFrameCache::instance()->getSpriteFrameByName(name.name);
    if (!frame) {
        log("nine-patch: no sprite frame %s", name.name.c_str());
        return false;
    }
    return init(frame, capInsets);
}

bool NinePatchSprite::init(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame || !init()) return false;
    m_capInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

void NinePatchSprite::setSpriteFrame(SpriteFrame* frame)
{
    // Read before the assignment, because only a first frame may supply the size, and only while
    // the size is still zero.
    bool hadFrame = m_frame != nullptr;
    assignRetained(m_frame, frame);
    if (!hadFrame && m_contentSize == Size()) Node::setContentSize(getOriginalSize());
    m_dirty = true;
}

Size NinePatchSprite::getOriginalSize() const { return m_frame ? m_frame->getOriginalSize() : Size(); }

void NinePatchSprite::setPreferredSize(const Size& size) { setContentSize(size); }

// Overridden so that a resize through a Node pointer also marks the quads dirty.
void NinePatchSprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    m_dirty = true;
}

void NinePatchSprite::setCapInsets(const Rect& insets)
{
    m_capInsets = insets;
    m_dirty = true;
}

const std::vector<Quad>& NinePatchSprite::getQuads() const
{
    if (m_dirty) rebuildQuads();
    return m_quads;
}

void NinePatchSprite::rebuildQuads() const
{
    // Cleared before the early returns, so an undrawable picture leaves an empty list that is not
    // rebuilt on each draw.
    m_dirty = false;
    m_quads.clear();
    if (!m_frame || !m_frame->getTexture()) return;
    const Size original = m_frame->getOriginalSize();
    if (original.width <= 0 || original.height <= 0) return;

    Rect insets = m_capInsets;
    if (insets == Rect()) insets = Rect(original.width / 3, original.height / 3, original.width / 3, original.height / 3);
    // x runs right, y runs down from the picture's top edge until the quads are made.
    Axis ax = makeAxis(original.width, insets.getMinX(), original.width - insets.getMaxX(), m_contentSize.width);
    Axis ay = makeAxis(original.height, insets.getMinY(), original.height - insets.getMaxY(), m_contentSize.height);

    // The trimmed rectangle inside the untrimmed picture.
    const Rect rect = m_frame->getRect();
    const Vec2 offset = m_frame->getOffset();
    // Trimming is centred unless offset shifts it: width 100 trimmed to 60 with offset.x 5 starts
    // at 25. The offset's y points up, hence the minus below.
    const float trimLeft = (original.width - rect.size.width) * 0.5f + offset.x;
    const float trimTop = (original.height - rect.size.height) * 0.5f - offset.y;
    const Size textureSize = m_frame->getTexture()->getContentSize();
    const bool rotated = m_frame->isRotated();
    const bool flippedY = m_frame->getTexture()->isFlippedY();

    auto texCoord = [&](float px, float py, Vertex& v) {
        float x = px - trimLeft, y = py - trimTop;   // inside the trimmed rectangle, from its top-left
        // A rotated frame lies a quarter turn clockwise in the texture, while rect.size keeps the
        // upright size. With origin (10, 20) and size 30 × 40, the picture's top-left corner is
        // read at (50, 20) and its bottom-right at (10, 50).
        float tx = rotated ? rect.origin.x + (rect.size.height - y) : rect.origin.x + x;
        float ty = rotated ? rect.origin.y + x : rect.origin.y + y;
        v.u = textureSize.width > 0 ? tx / textureSize.width : 0;
        v.v = textureSize.height > 0 ? ty / textureSize.height : 0;
        if (flippedY) v.v = 1 - v.v;
    };
    auto map = [](const Axis& a, int i, float s) {
        // Not zero here: callers map only intervals that kept some length after clipping.
        float span = a.src[i + 1] - a.src[i];
        return a.dst[i] + (s - a.src[i]) * (a.dst[i + 1] - a.dst[i]) / span;
    };

    for (int j = 0; j < 3; ++j) {
        // Clips the row to the trimmed rectangle, since the margins around it have no pixels in
        // the texture. Mapping the clipped edges, not the row's own, keeps the margins' share of
        // the drawn size.
        float sy0 = std::max(ay.src[j], trimTop), sy1 = std::min(ay.src[j + 1], trimTop + rect.size.height);
        if (sy1 <= sy0 || ay.dst[j + 1] <= ay.dst[j]) continue;
        for (int i = 0; i < 3; ++i) {
            float sx0 = std::max(ax.src[i], trimLeft), sx1 = std::min(ax.src[i + 1], trimLeft + rect.size.width);
            if (sx1 <= sx0 || ax.dst[i + 1] <= ax.dst[i]) continue;
            float x0 = map(ax, i, sx0), x1 = map(ax, i, sx1);
            // Node space has y up: a distance from the top edge becomes height − distance.
            float yTop = m_contentSize.height - map(ay, j, sy0);
            float yBottom = m_contentSize.height - map(ay, j, sy1);
            Quad q{};
            q.bl = {x0, yBottom, 255, 255, 255, 255, 0, 0};
            q.br = {x1, yBottom, 255, 255, 255, 255, 0, 0};
            q.tl = {x0, yTop, 255, 255, 255, 255, 0, 0};
            q.tr = {x1, yTop, 255, 255, 255, 255, 0, 0};
            texCoord(sx0, sy1, q.bl);
            texCoord(sx1, sy1, q.br);
            texCoord(sx0, sy0, q.tl);
            texCoord(sx1, sy0, q.tr);
            m_quads.push_back(q);
        }
    }
}

void NinePatchSprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    const std::vector<Quad>& local = getQuads();
    if (local.empty()) return;
    const uint8_t a = m_opacity;
    // Adding 127 rounds to nearest: 100 at opacity 130 gives 51, where plain division would give
    // 50.
    auto premultiply = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    const uint8_t r = premultiply(m_color.r), g = premultiply(m_color.g), b = premultiply(m_color.b);
    // Three rows by three columns bound the list, so nine is enough; finer slicing would need a
    // larger array.
    Quad world[9];
    size_t n = 0;
    for (const Quad& q : local) {
        // A copy, because transforming the cached quad in place would add the transform again on
        // every draw.
        Quad w = q;
        for (Vertex* v : {&w.bl, &w.br, &w.tl, &w.tr}) {
            Vec2 p = nodeToWorld.apply(Vec2(v->x, v->y));
            v->x = p.x;
            v->y = p.y;
            v->r = r;
            v->g = g;
            v->b = b;
            v->a = a;
        }
        world[n++] = w;
    }
    // m_frame is not null here: a non-empty list is built only from a frame with a texture, and
    // replacing the frame forces a rebuild.
    renderer.drawQuads(m_frame->getTexture(), world, n, m_blend);
}

} // namespace engine
