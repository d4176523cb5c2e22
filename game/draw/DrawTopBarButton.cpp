#include "game/draw/DrawTopBarButton.h"

namespace clinic::studio {

DrawTopBarButton* DrawTopBarButton::create()
{
    auto* button = new DrawTopBarButton();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

void DrawTopBarButton::setSelected(bool selected)
{
    engine::Button::setSelected(selected);
    // The base keeps a highlighted control looking highlighted; this button never does.
    setState(selected ? engine::ControlState::Selected : engine::ControlState::Normal);
}

void DrawTopBarButton::setHighlighted(bool highlighted)
{
    engine::Button::setHighlighted(highlighted);
    setSelected(isSelected());
}

} // namespace clinic::studio
