// Calls a member function of a target object with the node the action runs on and a data
// pointer, once, when reached.
#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/base/Callback.h"

namespace engine {

// The call is made only when both target and selector are set; the target is retained for as
// long as the action lives. `data` is passed through untouched and not owned.
class CallFuncND : public InstantAction {
public:
    // Autoreleased. `selector` is `callfuncND_selector(Class::method)`.
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
    ~CallFuncND() override;

    void update(float t) override;
    CallFuncND* clone() const override;

private:
    CallFuncND(Ref* target, SEL_CallFuncND selector, void* data);

    Ref* m_callTarget; // strong
    SEL_CallFuncND m_selector;
    void* m_data; // not owned
};

} // namespace engine
