// Calls a member function of a target object with the node the action runs on, once, when reached.
#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/base/Callback.h"

namespace engine {

// The call is made only when both target and selector are set; the target is retained for as
// long as the action lives.
class CallFuncN : public InstantAction {
public:
    // Autoreleased. `selector` is `callfuncN_selector(Class::method)`.
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    ~CallFuncN() override;

    void update(float t) override;
    CallFuncN* clone() const override;

private:
    CallFuncN(Ref* target, SEL_CallFuncN selector);

    Ref* m_callTarget; // strong
    SEL_CallFuncN m_selector;
};

} // namespace engine
