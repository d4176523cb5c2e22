// Runs a timed action on an eased clock: update(t) becomes inner->update(easing(t)).
#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/actions/Easing.h"

namespace engine {

class EaseAction : public TimedAction {
public:
    EaseAction() : TimedAction(0) {}
    // Refuses a null action. `easing` must map 0 to 0 and 1 to 1.
    bool init(TimedAction* action, EasingFunction easing);
    ~EaseAction() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    EaseAction* clone() const override;

    TimedAction* getInnerAction() const { return m_inner; }

protected:
    TimedAction* m_inner = nullptr; // strong

private:
    EasingFunction m_easing;
};

} // namespace engine
