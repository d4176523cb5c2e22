// Makes the target visible.
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

class Show : public InstantAction {
public:
    // Autoreleased.
    static Show* create();

    void update(float t) override;
    Show* clone() const override;

private:
    Show() = default;
};

} // namespace engine
