// Scales the target to x and y factors over a duration (seconds); the last step sets them exactly.
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class ScaleTo : public TimedAction {
public:
    // Autoreleased.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : TimedAction(duration), m_endX(scaleX), m_endY(scaleY)
    {
    }

    float m_endX, m_endY;
    float m_startX = 1, m_startY = 1;
};

} // namespace engine
