/*
 * Makes a button and ends its touches: a lifted finger resets the look, then sends one event,
 * inside or outside.
 */
#include "game/draw/CPPlusControlButton.h"

#include "engine/base/RefPtr.h"

namespace TovrelDraw {

CPPlusControlButton* CPPlusControlButton::create()
{
    auto* button = new CPPlusControlButton();
    return finish(button, button->init());
}

void CPPlusControlButton::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!m_pushed) return;
    m_pushed = false;
    // Tested after m_pushed is cleared, so a button disabled mid-touch still forgets the touch.
    if (!isEnabled()) return;
    engine::RefPtr<CPPlusControlButton> self(this);   // a handler may take the button away
    const bool inside = isTouchInside(touch);
    setHighlighted(false);
    setState(engine::ControlState::Normal);
    sendActionsForControlEvents(inside ? engine::ControlEvent::TouchUpInside : engine::ControlEvent::TouchUpOutside);
}

} // namespace TovrelDraw
