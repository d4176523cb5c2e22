// Puts the target at a position (design units, parent's space).
#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/base/Geometry.h"

namespace engine {

class Place : public InstantAction {
public:
    // Autoreleased.
    static Place* create(const Vec2& position);

    void update(float t) override;
    Place* clone() const override;

private:
    explicit Place(const Vec2& position) : m_position(position) {}

    Vec2 m_position;
};

} // namespace engine
