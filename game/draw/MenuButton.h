// A control button for menus and pop layers: a plain control button whose touch priority is −128,
// the priority of menus and pop layers, so it keeps working inside a pop layer that swallows
// every other touch. The drawing studio's buttons play no sound.
#pragma once

#include "engine/ui/Button.h"

#include <string>

namespace engine {
class Label;
class NinePatchSprite;
} // namespace engine

namespace clinic::studio {

class MenuButton : public engine::Button {
public:
    static constexpr int kTouchPriority = -128;

    // All autoreleased; null on failure (as the control button's own factories).
    static MenuButton* create(engine::NinePatchSprite* background);
    static MenuButton* create(engine::Label* title, engine::NinePatchSprite* background);
    // An empty button: no title, an empty background.
    static MenuButton* create();
    static MenuButton* create(const std::string& title, const std::string& fontName, float fontSize);

protected:
    MenuButton() = default;

    // Autoreleases `button` with the menu priority once `ok`, else deletes it and returns null.
    template <class T>
    static T* finish(T* button, bool ok)
    {
        if (!ok) {
            delete button;
            return nullptr;
        }
        button->setDefaultTouchPriority(kTouchPriority);
        button->autorelease();
        return button;
    }
};

} // namespace clinic::studio
