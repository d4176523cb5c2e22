/*
 * Pairs a new button with one of the base class's initialisers in each factory, then leaves the
 * outcome to finish. The initialiser runs first, as an argument, so the menu priority is set after
 * it. On failure `button` is already deleted when finish returns.
 */
#include "game/draw/MenuButton.h"

namespace clinic::studio {

MenuButton* MenuButton::create(engine::NinePatchSprite* background)
{
    auto* button = new MenuButton();
    return finish(button, button->initWithBackgroundSprite(background));
}

MenuButton* MenuButton::create(engine::Label* title, engine::NinePatchSprite* background)
{
    auto* button = new MenuButton();
    return finish(button, button->initWithLabelAndBackgroundSprite(title, background));
}

MenuButton* MenuButton::create()
{
    auto* button = new MenuButton();
    return finish(button, button->init());
}

MenuButton* MenuButton::create(const std::string& title, const std::string& fontName,
                                                 float fontSize)
{
    auto* button = new MenuButton();
    return finish(button, button->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize));
}

} // namespace clinic::studio
