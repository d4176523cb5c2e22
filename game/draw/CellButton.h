// A menu control button for cells that show their chosen look by being disabled (a colour swatch,
// a pen kind): a button disabled while the finger is on it — typically by its own touch-down
// handler — neither fires nor comes back to normal when the finger lifts.
#pragma once

#include "game/draw/MenuButton.h"

namespace clinic::studio {

class CellButton : public MenuButton {
public:
    // An empty button at priority −128. Autoreleased; null on failure.
    static CellButton* create();

    // Disabled: only forgets the touch (no event, the disabled look stays). Otherwise as a plain
    // button: back to normal, then touch-up-inside or touch-up-outside.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    CellButton() = default;
};

} // namespace clinic::studio
