// A tool button of the studio's top bar: it shows its normal or its selected background, never a
// highlighted look, so a finger on the current tool does not make it look deselected.
#pragma once

#include "engine/ui/Button.h"

namespace clinic::studio {

class DrawTopBarButton : public engine::Button {
public:
    // An empty button. Autoreleased; null on failure.
    static DrawTopBarButton* create();

    // Shows the selected background (true) or the normal one (false).
    void setSelected(bool selected) override;
    // Keeps the highlight bookkeeping, then shows what setSelected(isSelected()) shows.
    void setHighlighted(bool highlighted) override;

protected:
    DrawTopBarButton() = default;
};

} // namespace clinic::studio
