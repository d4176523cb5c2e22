/*
 * Keeps a target with a member function to call on it, and the enabled and selected flags that a
 * menu reads or sets; changing a flag draws nothing here, which is left to subclasses overriding
 * the virtual setters.
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem::MenuItem() { m_anchorPoint = Vec2(0.5f, 0.5f); }

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector)
{
    auto* item = new MenuItem();
    if (!item->initWithTarget(target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector)
{
    if (!Node::init()) return false;
    setTarget(target, selector);
    return true;
}

void MenuItem::activate()
{
    if (!m_enabled || !m_target || !m_selector) return;
    RefPtr<MenuItem> self(this);   // the handler may remove the item (and its menu)
    (m_target->*m_selector)(this);
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector)
{
    m_target = target;
    m_selector = selector;
}

Rect MenuItem::rect() const
{
    // The position marks the anchor, so its offset is taken off: a 40 x 20 item at (100, 50) with
    // a middle anchor has its corner at (80, 40).
    Vec2 corner = m_position - getAnchorPointInPoints();
    return Rect(corner, m_contentSize);
}

} // namespace engine
