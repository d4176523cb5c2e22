// Jumps the target to a position (design units, parent's space): `jumps` hops of `height` over
// a duration (seconds). Absolute like MoveTo: the last step sets exactly the end.
#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    // Autoreleased.
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

private:
    JumpTo(float duration, const Vec2& position, float height, unsigned jumps)
        : JumpBy(duration, Vec2(), height, jumps), m_end(position)
    {
    }

    Vec2 m_end;
};

} // namespace engine
