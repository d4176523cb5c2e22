// Makes the target visible.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

class Show : public ActionInstant {
public:
    // Autoreleased.
    static Show* create();

    void update(float t) override;
    Show* clone() const override;

private:
    Show() = default;
};

} // namespace engine
