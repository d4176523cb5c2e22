#include "game/scenekit/SHBgLayer.h"

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/SHUtilities.h"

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
    m_pBackgroundSprite->setScale(SHUtilities::calculateFillScaleTimes(engine::Size(320, 480)));
    return true;
}
