// Calls a member function of a target object, once, when reached: the usual last step of a sequence.
#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/base/Callback.h"

namespace engine {

// The call is made only when both target and selector are set. The target is retained for as
// long as the action lives, so a pending call never reaches a destroyed object.
class CallFunc : public InstantAction {
public:
    // Autoreleased. `selector` is `callfunc_selector(Class::method)`.
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    ~CallFunc() override;

    void update(float t) override;
    CallFunc* clone() const override;

private:
    CallFunc(Ref* target, SEL_CallFunc selector);

    Ref* m_callTarget; // strong
    SEL_CallFunc m_selector;
};

} // namespace engine
