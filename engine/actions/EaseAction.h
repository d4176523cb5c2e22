// Runs a timed action on an eased clock: update(t) becomes inner->update(easing(t)).
#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/actions/Easing.h"

namespace engine {

class EaseAction : public TimedAction {
public:
    // Autoreleased; null if `action` is null. `easing` must map 0 to 0 and 1 to 1.
    static EaseAction* create(TimedAction* action, EasingFunction easing);
    ~EaseAction() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    EaseAction* clone() const override;

    TimedAction* getInnerAction() const { return m_inner; }

protected:
    EaseAction(TimedAction* action, EasingFunction easing);

    TimedAction* m_inner; // strong

private:
    EasingFunction m_easing;
};

} // namespace engine
