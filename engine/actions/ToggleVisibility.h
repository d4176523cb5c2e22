// Flips the target's visibility.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class ToggleVisibility : public ActionInstant {
public:
    // Autoreleased.
    static ToggleVisibility* create();

    void update(float t) override;
    ToggleVisibility* clone() const override;

private:
    ToggleVisibility() = default;
};

} // namespace engine
