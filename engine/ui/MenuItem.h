// A thing a menu can activate: enable/disable, a selected look while a finger holds it, and a
// callback called with the item. Placed by its anchor (the middle by default)
// inside its menu; its touch area is (0, 0, content size) in its own space.
#pragma once

#include "engine/scene/Node.h"

#include <functional>

namespace engine {

class MenuItem;

// Called with the item that was activated.
using MenuCallback = std::function<void(MenuItem* item)>;

class MenuItem : public Node {
public:
    // The item keeps the callable while it lives: what it captures raw (usually the layer that
    // holds the item's menu as a child) must outlive the item, or the owner clears it
    // (setCallback({})). Autoreleased.
    static MenuItem* create(MenuCallback callback = {});
    virtual bool initWithCallback(MenuCallback callback);

    // Calls the callback with this item, when it is set and the item is enabled.
    virtual void activate();
    // The finger came onto / left the item.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }

    // A disabled item ignores touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    void setCallback(MenuCallback callback);
    bool hasCallback() const { return bool(m_callback); }

    // The touch area in the parent's (menu's) space, before rotation and scale.
    Rect rect() const;

protected:
    MenuItem();

    MenuCallback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

} // namespace engine
