/*
 * Holds a callback and the enabled and selected flags of one menu entry. selected, unselected and
 * setEnabled only record their flag here, so a visible change has to come from a subclass
 * override, while activate runs the callback.
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem::MenuItem() { m_anchorPoint = Vec2(0.5f, 0.5f); }

MenuItem* MenuItem::create(MenuCallback callback)
{
    auto* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(MenuCallback callback)
{
    if (!Node::init()) return false;
    setCallback(std::move(callback));
    return true;
}

void MenuItem::activate()
{
    // Calling an empty std::function would throw, so an item without a callback does nothing.
    if (!m_enabled || !m_callback) return;
    // The callback may remove the item (and its menu) or replace itself: both live until it returns.
    RefPtr<MenuItem> self(this);
    const MenuCallback callback = m_callback;
    callback(this);
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

void MenuItem::setCallback(MenuCallback callback) { m_callback = std::move(callback); }

Rect MenuItem::rect() const
{
    // Size 100 by 40 at (200, 100) with the middle anchor gives the corner (150, 80).
    Vec2 corner = m_position - getAnchorPointInPoints();
    return Rect(corner, m_contentSize);
}

} // namespace engine
