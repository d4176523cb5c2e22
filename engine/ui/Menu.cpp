/*
 * Follows one touch at a time across the child items, from began through moves to ended or
 * cancelled. m_tracking means a touch is claimed; m_selectedItem is the item shown as held, and is
 * null during a claimed touch while the finger is off the items. itemForTouch picks the item for
 * began, moved and ended, and the old and new picks are compared to decide who is selected or
 * unselected.
 */
#include "engine/ui/Menu.h"

#include "engine/base/RefPtr.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kMenuHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Later items get a higher z, and a null uses none up: {a, null, b} gives a 0 and b 1.
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::setEnabled(bool enabled)
{
    // m_tracking stays set, so a second finger is refused until this touch ends, and if the menu
    // is enabled again before then, the same finger can select an item.
    m_enabled = enabled;
    if (!enabled && m_selectedItem) m_selectedItem->unselected();
    if (!enabled) m_selectedItem = nullptr;
}

MenuItem* Menu::itemForTouch(Touch* touch) const
{
    const Vec2 location = touch->getLocation();
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        // The point is in the item's own space, so the unscaled content size is the right
        // rectangle even for a scaled item.
        if (Rect(Vec2(), item->getContentSize()).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    if (m_tracking || !m_enabled || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    m_selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (!m_tracking) return;
    MenuItem* current = m_enabled ? itemForTouch(touch) : nullptr;
    // Staying on the same item, or off all of them, causes no repeated selected or unselected
    // calls.
    if (current == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = current;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::onTouchEnded(Touch* touch, Event*)
{
    if (!m_tracking) return;
    m_tracking = false;
    // The item under the finger now is the one held (moves keep them in step); look again in case
    // the touch ended without a last move.
    MenuItem* item = m_enabled ? itemForTouch(touch) : nullptr;
    if (m_selectedItem && m_selectedItem != item) m_selectedItem->unselected();
    // Tracking and selection are cleared before the callback runs, so a callback that removes
    // items or exits the menu finds no touch in progress.
    m_selectedItem = nullptr;
    if (!item) return;
    RefPtr<Menu> self(this);   // the handler may take the menu off the stage
    item->unselected();
    // Comes last because the callback may remove the item; nothing here uses it afterwards.
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*)
{
    if (!m_tracking) return;
    m_tracking = false;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
}

void Menu::onExit()
{
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
    m_tracking = false;
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // Cleared before the base call, which may release the child. Tracking goes on, so the finger
    // can still slide onto another item.
    if (child == m_selectedItem) m_selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup)
{
    m_selectedItem = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    // Starting at minus one padding leaves gaps only between items. Heights 40 and 20 with padding
    // 10 total 70, so y starts at 35 and the centres land at 15 and -25, the first child on top.
    float height = -padding;
    for (Node* child : m_children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : m_children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    float width = -padding;
    for (Node* child : m_children) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : m_children) {
        float w = child->getContentSize().width * child->getScaleX();
        // x is the item's left edge, so adding half the scaled width suits a middle anchor.
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

} // namespace engine
