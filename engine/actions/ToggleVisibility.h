// Flips the target's visibility.
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

class ToggleVisibility : public InstantAction {
public:
    ToggleVisibility() = default;

    void update(float t) override;
    ToggleVisibility* clone() const override;
};

} // namespace engine
