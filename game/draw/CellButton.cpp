/*
 * Makes a cell button whose lifted finger sends one touch-up event, or none if the button was
 * disabled during the touch.
 */
#include "game/draw/CellButton.h"

#include "engine/base/RefPtr.h"

namespace clinic::studio {

CellButton* CellButton::create()
{
    auto* button = new CellButton();
    return finish(button, button->init());
}

void CellButton::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!m_pushed) return;
    m_pushed = false;
    if (!isEnabled()) return;
    engine::RefPtr<CellButton> self(this);   // a handler may take the button away
    const bool inside = isTouchInside(touch);
    setHighlighted(false);
    // Reset before the handlers run, so a state they set is not overwritten.
    setState(engine::ControlState::Normal);
    sendActionsForControlEvents(inside ? engine::ControlEvent::TouchUpInside : engine::ControlEvent::TouchUpOutside);
}

} // namespace clinic::studio
