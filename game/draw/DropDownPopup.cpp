/*
 * Moves a pop layer's node between a parking place at the top edge and the middle, while the base
 * class fades the mask. setSubNode parks the node, show drops it and hide sends it back. All three
 * keep the node's x and change only its y.
 */
#include "game/draw/DropDownPopup.h"

#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/RefPtr.h"

namespace clinic::studio {

using engine::Vec2;

DropDownPopup* DropDownPopup::create(float width, float height)
{
    auto* layer = new DropDownPopup();
    if (!layer->initWithWidthAndHeight(width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void DropDownPopup::setSubNode(engine::Node* node)
{
    // Without this check, setting the node already shown would throw it back to the top edge.
    if (node == m_subNode) return;
    Popup::setSubNode(node);
    if (node) node->setPosition(Vec2(node->getPositionX(), getContentSize().height));
}

void DropDownPopup::show(bool animated)
{
    Popup::show(animated);
    engine::Node* node = m_subNode;
    if (!node) return;
    // In a layer 640 high, a node 400 high rests at y 120; the animated drop passes through 60 and
    // 160 first.
    const Vec2 target(node->getPositionX(), (getContentSize().height - node->getContentSize().height) * 0.5f);
    // A hide still sliding the node away must not fight the drop.
    node->stopAllActions();
    if (!animated) {
        node->setPosition(target);
        return;
    }
    const float t = kDropStepDuration, rate = kDropEaseRate;
    node->setScaleY(0.8f);
    engine::FiniteAction* squash = engine::Sequence::create({
        engine::EaseIn::create(engine::ScaleTo::create(t, 1.0f, 1.1f), rate),
        engine::ScaleTo::create(t, 1.0f, 0.9f),
        engine::EaseOut::create(engine::ScaleTo::create(t, 1.0f, 1.0f), rate),
    });
    engine::FiniteAction* drop = engine::Sequence::create({
        engine::EaseIn::create(engine::MoveTo::create(t, Vec2(target.x, target.y - 60)), rate),
        engine::MoveTo::create(t, Vec2(target.x, target.y + 40)),
        engine::EaseOut::create(engine::MoveTo::create(t, target), rate),
    });
    node->runAction(engine::Spawn::create({squash, drop}));
}

void DropDownPopup::hide(bool animated, bool remove)
{
    // Without animation and with `remove`, the base hide takes this layer off its parent, which
    // may hold the last reference: keep it (and so its sub node) alive until this call ends.
    engine::RefPtr<DropDownPopup> self(this);
    // Called through a copy, so the handler may replace m_onWillHide while it runs. The sub node
    // is read afterwards, in case the handler changes it.
    if (const engine::ObjectCallback call = m_onWillHide) call(this);
    engine::Node* node = m_subNode;
    Popup::hide(animated, remove);
    if (!node) return;
    const Vec2 away(node->getPositionX(), getContentSize().height);
    node->stopAllActions();
    // kRiseDuration equals the base's kFadeDuration: with `remove`, the end of the fade takes the
    // layer away, so a longer slide would be cut short.
    if (animated)
        node->runAction(engine::EaseInOut::create(engine::MoveTo::create(kRiseDuration, away), kRiseEaseRate));
    else
        node->setPosition(away);
}

} // namespace clinic::studio
