// Makes the target invisible (it keeps running its actions and schedules).
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

class Hide : public InstantAction {
public:
    // Autoreleased.
    static Hide* create();

    void update(float t) override;
    Hide* clone() const override;

private:
    Hide() = default;
};

} // namespace engine
