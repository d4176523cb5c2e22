#include "game/draw/MenuButton.h"

namespace clinic::studio {

bool MenuButton::atMenuPriority(bool made)
{
    if (made) setDefaultTouchPriority(kTouchPriority);
    return made;
}

bool MenuButton::init() { return atMenuPriority(engine::Button::init()); }

bool MenuButton::init(engine::NinePatchSprite* background)
{
    return atMenuPriority(engine::Button::init(background));
}

bool MenuButton::init(engine::Label* title, engine::NinePatchSprite* background)
{
    return atMenuPriority(engine::Button::init(title, background));
}

bool MenuButton::init(const std::string& title, const std::string& fontName, float fontSize)
{
    return atMenuPriority(engine::Button::init(title, fontName, fontSize));
}

} // namespace clinic::studio
