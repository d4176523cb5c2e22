// A thing a menu can activate: enable/disable, a selected look while a finger holds it, and a
// target + selector called with the item as sender. Placed by its anchor (the middle by default)
// inside its menu; its touch area is (0, 0, content size) in its own space.
#pragma once

#include "engine/base/Callback.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    // `target` is not retained: it must outlive the item or clear it (setTarget). Autoreleased.
    static MenuItem* create(Ref* target = nullptr, SEL_MenuHandler selector = nullptr);
    virtual bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    // Calls the selector on the target with this item, when both are set and the item is enabled.
    virtual void activate();
    // The finger came onto / left the item.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }

    // A disabled item ignores touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    void setTarget(Ref* target, SEL_MenuHandler selector);
    Ref* getTarget() const { return m_target; }

    // The touch area in the parent's (menu's) space, before rotation and scale.
    Rect rect() const;

protected:
    MenuItem();

    Ref* m_target = nullptr;   // raw, not owned
    SEL_MenuHandler m_selector = nullptr;
    bool m_enabled = true;
    bool m_selected = false;
};

} // namespace engine
