/*
 * Builds a fixed group of star sprites: create runs init, which sizes the node and adds a child
 * for each table row whose frame is found. Positions and node size are multiplied by the same
 * scale, so the layout keeps its proportions.
 */
#include "game/draw/StarsBar.h"

#include "engine/scene/Sprite.h"
#include "game/draw/DrawButtonParts.h"

namespace clinic::studio {
namespace {

struct Star {
    const char* frame;
    float x, y;   // points, before the UI scale
};

constexpr Star kStars[] = {
    {"ui_xx1.png", 70, 35},
    {"ui_xx2.png", 143, 52},
    {"ui_xx3.png", 240, 27},
};

constexpr float kWidth = 320, kHeight = 80;

} // namespace

StarsBar* StarsBar::create()
{
    auto* bar = new StarsBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool StarsBar::init()
{
    if (!engine::Node::init()) return false;
    const float s = kUiScale;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(engine::Size(kWidth * s, kHeight * s));
    for (const Star& star : kStars) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(star.frame);
        // A missing frame does not fail init: the bar keeps its full size with fewer stars.
        if (!sprite) continue;   // the sprite-frame cache has logged the name
        sprite->setPosition(engine::Vec2(star.x * s, star.y * s));
        addChild(sprite);
    }
    return true;
}

} // namespace clinic::studio
