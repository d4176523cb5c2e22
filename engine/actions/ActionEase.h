// Runs a timed action on an eased clock: update(t) becomes inner->update(easing(t)).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Easing.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    // Autoreleased; null if `action` is null. `easing` must map 0 to 0 and 1 to 1.
    static ActionEase* create(ActionInterval* action, EasingFunction easing);
    ~ActionEase() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionEase* clone() const override;

    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    ActionEase(ActionInterval* action, EasingFunction easing);

    ActionInterval* m_inner; // strong

private:
    EasingFunction m_easing;
};

} // namespace engine
