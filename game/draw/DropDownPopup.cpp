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

void DropDownPopup::setSubNode(engine::Node* node)
{
    if (node == m_subNode) return;
    Popup::setSubNode(node);
    if (node) node->setPosition(Vec2(node->getPositionX(), getContentSize().height));
}

void DropDownPopup::show(bool animated)
{
    Popup::show(animated);
    engine::Node* node = m_subNode;
    if (!node) return;
    const Vec2 target(node->getPositionX(), (getContentSize().height - node->getContentSize().height) * 0.5f);
    // A hide still sliding the node away must not fight the drop.
    node->stopAllActions();
    if (!animated) {
        node->setPosition(target);
        return;
    }
    const float t = kDropStepDuration, rate = kDropEaseRate;
    node->setScaleY(0.8f);
    engine::FiniteAction* squash = engine::make<engine::Sequence>(engine::make<engine::EaseIn>(engine::make<engine::ScaleTo>(t, 1.0f, 1.1f), rate),
        engine::make<engine::ScaleTo>(t, 1.0f, 0.9f),
        engine::make<engine::EaseOut>(engine::make<engine::ScaleTo>(t, 1.0f, 1.0f), rate));
    engine::FiniteAction* drop = engine::make<engine::Sequence>(engine::make<engine::EaseIn>(engine::make<engine::MoveTo>(t, Vec2(target.x, target.y - 60)), rate),
        engine::make<engine::MoveTo>(t, Vec2(target.x, target.y + 40)),
        engine::make<engine::EaseOut>(engine::make<engine::MoveTo>(t, target), rate));
    node->runAction(engine::make<engine::Spawn>(squash, drop));
}

void DropDownPopup::hide(bool animated, bool remove)
{
    // Without animation and with `remove`, the base hide takes this layer off its parent, which
    // may hold the last reference: keep it (and so its sub node) alive until this call ends.
    engine::RefPtr<DropDownPopup> self(this);
    if (const engine::ObjectCallback call = m_onWillHide) call(this);
    engine::Node* node = m_subNode;
    Popup::hide(animated, remove);
    if (!node) return;
    const Vec2 away(node->getPositionX(), getContentSize().height);
    node->stopAllActions();
    if (animated)
        node->runAction(engine::make<engine::EaseInOut>(engine::make<engine::MoveTo>(kRiseDuration, away), kRiseEaseRate));
    else
        node->setPosition(away);
}

} // namespace clinic::studio
