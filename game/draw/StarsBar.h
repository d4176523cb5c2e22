// A decorative cluster of three stars, 320 × 80 points (times the UI scale), placed by its centre.
// Made from frames of the studio's common atlas; a missing frame is left out (and logged).
#pragma once

#include "engine/scene/Node.h"

namespace clinic::studio {

class StarsBar : public engine::Node {
public:
    // Autoreleased; null on failure.
    static StarsBar* create();
    bool init() override;

protected:
    StarsBar() = default;
};

} // namespace clinic::studio
