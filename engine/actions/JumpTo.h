// Jumps the target to a position (design units, parent's space): `jumps` hops of `height` over
// a duration (seconds). Absolute like MoveTo: the last step sets exactly the end.
#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    JumpTo(float duration, const Vec2& position, float height, unsigned jumps)
        : JumpBy(duration, Vec2(), height, jumps), m_end(position)
    {
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

private:
    Vec2 m_end;
};

} // namespace engine
