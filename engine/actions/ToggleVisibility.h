// Flips the target's visibility.
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

class ToggleVisibility : public InstantAction {
public:
    // Autoreleased.
    static ToggleVisibility* create();

    void update(float t) override;
    ToggleVisibility* clone() const override;

private:
    ToggleVisibility() = default;
};

} // namespace engine
