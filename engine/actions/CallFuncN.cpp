/*
 * Passes the running node to a stored member function, holding a reference to the receiver from
 * construction to destruction.
 */
#include "engine/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector)
{
    auto* action = new CallFuncN(target, selector);
    action->autorelease();
    return action;
}

CallFuncN::CallFuncN(Ref* target, SEL_CallFuncN selector) : m_callTarget(target), m_selector(selector)
{
    if (m_callTarget) m_callTarget->retain();
}

CallFuncN::~CallFuncN()
{
    if (m_callTarget) m_callTarget->release();
}

void CallFuncN::update(float)
{
    if (m_callTarget && m_selector) (m_callTarget->*m_selector)(m_target);
}

// The copy takes its own reference to the same receiver, so either action may be destroyed first.
CallFuncN* CallFuncN::clone() const { return create(m_callTarget, m_selector); }

} // namespace engine
