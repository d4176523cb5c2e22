// Makes the target visible.
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

class Show : public InstantAction {
public:
    Show() = default;

    void update(float t) override;
    Show* clone() const override;
};

} // namespace engine
