/*
 * Dresses a layer passed in by its caller as a modal card, switching its touches on last, when the
 * card is in place.
 */
#include "game/scenekit/ModalCard.h"

#include "engine/core/SceneRunner.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"

namespace clinic::kit {

namespace {

const engine::Rgba kDim{40, 26, 20, 150};

} // namespace

engine::Sprite* ModalCard::addTo(engine::Layer* layer, const char* picture, int touchPriority)
{
    const engine::Size win = engine::SceneRunner::instance()->getWinSize();
    layer->setContentSize(win);
    // A dim that cannot be made is left out; the card still works without it.
    if (engine::ColorLayer* dim = engine::make<engine::ColorLayer>(kDim, win.width, win.height)) layer->addChild(dim);

    engine::Sprite* card = engine::make<engine::Sprite>(picture);
    // Returns before touches are set up, so a layer without a card does not swallow input from
    // here.
    if (!card) return nullptr;
    card->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    layer->addChild(card, 1);

    layer->setTouchMode(engine::TouchMode::OneByOne);
    layer->setTouchPriority(touchPriority);
    layer->setSwallowsTouches(true);
    layer->setTouchEnabled(true);
    return card;
}

} // namespace clinic::kit
