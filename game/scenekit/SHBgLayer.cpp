#include "game/scenekit/SHBgLayer.h"

#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/SHUtilities.h"

#include <algorithm>

SHBgLayer* SHBgLayer::layerWithFile(const std::string& file)
{
    return layerWithTexture(engine::TextureCache::getInstance()->addImage(file));
}

SHBgLayer* SHBgLayer::layerWithTexture(engine::Texture2D* texture)
{
    auto* layer = new SHBgLayer();
    if (layer->initWithTexture(texture)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool SHBgLayer::initWithTexture(engine::Texture2D* texture)
{
    if (!engine::Layer::init()) return false;
    m_pBackgroundSprite = engine::Sprite::createWithTexture(texture);
    if (!m_pBackgroundSprite) return false;
    addChild(m_pBackgroundSprite);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_pBackgroundSprite->setPosition(win.width * 0.5f, win.height * 0.5f);
    // Filling a window taller than 9:16 would zoom the picture until its sides (and what is drawn
    // near them) are cut away; the zoom stops at the 9:16 one and the picture is mirrored at its
    // top and bottom edges to fill the rest.
    const float fill = SHUtilities::calculateFillScaleTimes(SHUtilities::kDesignFrame);
    // (A 9:16 window's own fill may differ from the constant in its last bit.)
    const bool taller = fill > SHUtilities::kTallestFillScale * 1.001f;
    const float scale = taller ? SHUtilities::kTallestFillScale : fill;
    m_pBackgroundSprite->setScale(scale);
    if (taller) extendMirrored(texture, scale);
    return true;
}

void SHBgLayer::extendMirrored(engine::Texture2D* texture, float scale)
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size picture = texture->getContentSize();
    // The part of the window above (and below) the picture, in the picture's own units.
    const float gap = (win.height - picture.height * scale) * 0.5f / scale;
    const float band = std::min(gap, picture.height * 0.5f);
    if (band <= 0) return;
    const float centreOffset = (picture.height * scale + band * scale) * 0.5f;
    struct Edge {
        float rectY, dir;
    };
    // Texture rectangles have their origin at the top-left: the top band starts at 0.
    const Edge edges[] = {{0, 1}, {picture.height - band, -1}};
    for (const Edge& edge : edges) {
        engine::Sprite* mirror =
            engine::Sprite::createWithTexture(texture, engine::Rect(0, edge.rectY, picture.width, band));
        if (!mirror) continue;
        mirror->setFlipY(true);
        mirror->setScale(scale);
        mirror->setPosition(win.width * 0.5f, win.height * 0.5f + edge.dir * centreOffset);
        addChild(mirror, -1);
    }
}
