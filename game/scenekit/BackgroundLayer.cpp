#include "game/scenekit/BackgroundLayer.h"

#include "engine/core/SceneRunner.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/SceneLayout.h"

#include <algorithm>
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

} // namespace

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
