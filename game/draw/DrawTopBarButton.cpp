#include "game/draw/DrawTopBarButton.h"

namespace clinic::studio {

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
