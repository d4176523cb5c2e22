// A layer of menu items: it claims a touch that starts on an enabled, visible item, shows that
// item selected while the finger stays on it (moving onto another item selects that one, moving
// off unselects), and activates the item under the finger when the touch ends there.
//
// Touch: targeted, priority kMenuHandlerPriority (−128), swallowing, registered while on the
// stage. Touches that start off every item are not claimed and go on to later handlers.
// Placed like a layer (by its lower-left corner, window-sized); items are its children, placed by
// their anchors in the menu's space. The topmost item (last drawn) wins where items overlap.
#pragma once

#include "engine/scene/Layer.h"

#include <initializer_list>
#include <vector>

namespace engine {

class MenuItem;

constexpr int kMenuHandlerPriority = -128;

class Menu : public Layer {
public:
    // Autoreleased; null items are skipped.
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    // A disabled menu claims no touches; an ongoing touch is let go of (its item unselected).
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The enabled, visible item under a touch, or null.
    MenuItem* itemForTouch(Touch* touch) const;
    // Held by a finger right now, or null; not retained (cleared if the item leaves the menu).
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    // Lays the items out in a column (or row) centred on the menu's origin, `padding` units apart.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontallyWithPadding(float padding);

protected:
    Menu() = default;

private:
    MenuItem* m_selectedItem = nullptr;   // raw: a child of this menu while set
    bool m_tracking = false;
    bool m_enabled = true;
};

} // namespace engine
