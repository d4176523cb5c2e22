/*
 * Builds menu control buttons from a background, a label with a background, nothing at all, or
 * title text with a font. Each create makes a bare object, runs the init that matches its
 * arguments and returns what finish makes of the pointer and the init's result.
 */
#include "game/draw/CPMenuControlButton.h"

CPMenuControlButton* CPMenuControlButton::create(engine::NinePatchSprite* background)
{
    auto* button = new CPMenuControlButton();
    return finish(button, button->initWithBackgroundSprite(background));
}

CPMenuControlButton* CPMenuControlButton::create(engine::Label* title, engine::NinePatchSprite* background)
{
    auto* button = new CPMenuControlButton();
    return finish(button, button->initWithLabelAndBackgroundSprite(title, background));
}

CPMenuControlButton* CPMenuControlButton::create()
{
    auto* button = new CPMenuControlButton();
    return finish(button, button->init());
}

CPMenuControlButton* CPMenuControlButton::create(const std::string& title, const std::string& fontName,
                                                 float fontSize)
{
    auto* button = new CPMenuControlButton();
    return finish(button, button->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize));
}
