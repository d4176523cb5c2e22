// A decorative cluster of three stars, 320 × 80 points (times the UI scale), placed by its centre.
// Made from frames of the studio's common atlas; a missing frame is left out (and logged).
#pragma once

#include "engine/scene/Node.h"

namespace clinic::studio {

class StarsBar : public engine::Node {
public:
    StarsBar() = default;

    // Null on failure.
    bool init() override;
};

} // namespace clinic::studio
