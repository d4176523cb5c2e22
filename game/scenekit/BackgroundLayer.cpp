#include "game/scenekit/BackgroundLayer.h"

#include "engine/base/Make.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/GLContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/SceneLayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>

namespace clinic::kit {

namespace {

// Pictures whose top edge cuts through something drawn there (the title's sun): mirrored, it would
// show twice. On a window taller than 9:16 they keep their top edge at the window's top and are
// extended at the bottom only.
constexpr const char* kTopEdgeKept[] = {"pt_bg.png"};

bool keepsTopEdge(const std::string& file)
{
    return std::any_of(std::begin(kTopEdgeKept), std::end(kTopEdgeKept),
                       [&](const char* name) { return file == name; });
}

bool g_windowCopies = true;

// A render texture drawn into under the window's own view: its pixels are the window's pixels.
class WindowCopy : public engine::RenderTexture {
public:
    using engine::RenderTexture::init;
    void drawAsWindow(engine::Renderer& renderer, const engine::RenderView& window, const std::function<void()>& draw)
    {
        if (m_generation != engine::glContextGeneration()) recover();
        getTexture()->setAliasTexParameters();
        engine::RenderView view = window;
        view.framebuffer = m_framebuffer;
        view.x = view.y = 0;
        renderer.pushView(view);
        m_drawing = true;
        renderer.clear(engine::RgbaF(0, 0, 0, 0));
        draw();
        end();
    }
};

float asFloat(const void* pointer)
{
    // The pointer's low bits as a float's bits: a child replaced by another changes the key.
    const auto bits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

void BackgroundLayer::setWindowCopies(bool on) { g_windowCopies = on; }
bool BackgroundLayer::windowCopies() { return g_windowCopies; }

bool BackgroundLayer::CopyKey::operator==(const CopyKey& o) const
{
    const auto sameView = [](const engine::RenderView& a, const engine::RenderView& b) {
        return a.framebuffer == b.framebuffer && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
               a.world.origin.x == b.world.origin.x && a.world.origin.y == b.world.origin.y &&
               a.world.size.width == b.world.size.width && a.world.size.height == b.world.size.height;
    };
    if (!sameView(view, o.view) || generation != o.generation || children.size() != o.children.size()) return false;
    return std::memcmp(children.data(), o.children.data(), children.size() * sizeof(float)) == 0;
}

BackgroundLayer::CopyKey BackgroundLayer::copyKey(const engine::RenderView& view) const
{
    CopyKey key;
    key.view = view;
    key.generation = engine::glContextGeneration();
    for (const engine::Node* child : getChildren()) {
        const engine::AffineTransform t = child->nodeToParentTransform();
        const engine::Rgb& c = child->getColor();
        key.children.insert(key.children.end(),
                            {asFloat(child), child->isVisible() ? 1.0f : 0.0f, float(child->getOpacity()), float(c.r),
                             float(c.g), float(c.b), float(child->getZOrder()), float(child->getChildrenCount()), t.a, t.b,
                             t.c, t.d, t.tx, t.ty});
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(child)) {
            const engine::Texture* texture = sprite->getTexture();
            const engine::Rect& r = sprite->getTextureRect();
            key.children.insert(key.children.end(),
                                {asFloat(texture), texture ? float(texture->getContentVersion()) : 0.0f, r.origin.x,
                                 r.origin.y, r.size.width, r.size.height, sprite->isFlipX() ? 1.0f : 0.0f,
                                 sprite->isFlipY() ? 1.0f : 0.0f});
        }
    }
    return key;
}

bool BackgroundLayer::makeCopy(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld,
                               const CopyKey& key)
{
    const engine::RenderView& view = key.view;
    if (!m_copy || m_copy->getPixelsWide() != view.width || m_copy->getPixelsHigh() != view.height) {
        m_copy = engine::make<WindowCopy>(view.width, view.height);
        if (!m_copy) return false;
    }
    static_cast<WindowCopy*>(m_copy.get())->drawAsWindow(*renderer, view, [&] { engine::Layer::visit(renderer, parentToWorld); });
    // Shown over the window's world rectangle, one texel a pixel.
    const engine::Rect& world = view.world;
    m_copy->setPosition(world.origin.x + world.size.width * 0.5f, world.origin.y + world.size.height * 0.5f);
    m_copy->setScaleX(world.size.width / float(view.width));
    m_copy->setScaleY(world.size.height / float(view.height));
    m_copyKey = key;
    return true;
}

void BackgroundLayer::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld)
{
    const bool still = nodeToParentTransform().concat(parentToWorld) == engine::AffineTransform::identity();
    if (!g_windowCopies || !renderer || !isVisible() || !still || !renderer->drawsWindow() ||
        renderer != engine::SceneRunner::instance()->getRenderer()) {
        engine::Layer::visit(renderer, parentToWorld);
        return;
    }
    const engine::RenderView view = renderer->getView();
    if (view.width <= 0 || view.height <= 0) {
        engine::Layer::visit(renderer, parentToWorld);
        return;
    }
    // What the layer's children carry is not in the key: such a layer draws itself every frame.
    for (const engine::Node* child : getChildren())
        if (child->getChildrenCount() > 0) {
            engine::Layer::visit(renderer, parentToWorld);
            return;
        }
    CopyKey key = copyKey(view);
    if (m_copy && key == m_copyKey) {
        m_copy->visit(renderer, engine::AffineTransform::identity());
        return;
    }
    // This frame draws the pictures. The copy is made once they held still for a while (never for
    // a layer that changes all the time), and shown from the next frame on: drawing into a render
    // texture makes a software renderer finish the frames in flight first (up to a frame's time
    // on llvmpipe), which must not land in a scene's first frames, its fade.
    engine::Layer::visit(renderer, parentToWorld);
    m_stillFrames = key == m_lastKey ? m_stillFrames + 1 : 0;
    if (m_stillFrames >= kStillFramesBeforeCopy) makeCopy(renderer, parentToWorld, key);
    m_lastKey = std::move(key);
}

bool BackgroundLayer::init(const std::string& file)
{
    return init(engine::TextureCache::instance()->addImage(file), keepsTopEdge(file));
}

bool BackgroundLayer::init(engine::Texture* texture, bool keepTopEdge)
{
    m_keepTopEdge = keepTopEdge;
    if (!engine::Layer::init()) return false;
    m_backgroundSprite = engine::make<engine::Sprite>(texture);
    if (!m_backgroundSprite) return false;
    addChild(m_backgroundSprite);

    const engine::Size win = engine::SceneRunner::instance()->getWinSize();
    m_backgroundSprite->setPosition(win.width * 0.5f, win.height * 0.5f);
    // Filling a window taller than 9:16 would zoom the picture until its sides (and what is drawn
    // near them) are cut away; the zoom stops at the 9:16 one and the picture is mirrored at its
    // top and bottom edges to fill the rest.
    const float fill = SceneLayout::calculateFillScaleTimes(SceneLayout::kDesignFrame);
    // (A 9:16 window's own fill may differ from the constant in its last bit.)
    const bool taller = fill > SceneLayout::kTallestFillScale * 1.001f;
    const float scale = taller ? SceneLayout::kTallestFillScale : fill;
    m_backgroundSprite->setScale(scale);
    if (taller) extendMirrored(texture, scale);
    return true;
}

void BackgroundLayer::extendMirrored(engine::Texture* texture, float scale)
{
    const engine::Size win = engine::SceneRunner::instance()->getWinSize();
    const engine::Size picture = texture->getContentSize();
    // The part of the window not covered by the picture, in the picture's own units, shared
    // between the top and the bottom (or all at the bottom).
    const float gap = (win.height - picture.height * scale) / scale;
    const float topShare = m_keepTopEdge ? 0 : 0.5f;
    const float pictureY = win.height - (topShare * gap + picture.height * 0.5f) * scale;
    m_backgroundSprite->setPositionY(pictureY);
    struct Edge {
        float band, rectY, dir;
    };
    const float top = std::min(gap * topShare, picture.height * 0.5f);
    const float bottom = std::min(gap * (1 - topShare), picture.height * 0.5f);
    // Texture rectangles have their origin at the top-left: the top band starts at 0.
    const Edge edges[] = {{top, 0, 1}, {bottom, picture.height - bottom, -1}};
    for (const Edge& edge : edges) {
        if (edge.band <= 0) continue;
        engine::Sprite* mirror =
            engine::make<engine::Sprite>(texture, engine::Rect(0, edge.rectY, picture.width, edge.band));
        if (!mirror) continue;
        mirror->setFlipY(true);
        mirror->setScale(scale);
        mirror->setPosition(win.width * 0.5f, pictureY + edge.dir * (picture.height + edge.band) * 0.5f * scale);
        addChild(mirror, -1);
    }
}

} // namespace clinic::kit
