/*
 * Holds a receiver and a member function pointer and makes the call from update(), which the
 * inherited step() reaches once per start.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector)
{
    auto* action = new CallFunc(target, selector);
    action->autorelease();
    return action;
}

CallFunc::CallFunc(Ref* target, SEL_CallFunc selector) : m_callTarget(target), m_selector(selector)
{
    if (m_callTarget) m_callTarget->retain();
}

CallFunc::~CallFunc()
{
    if (m_callTarget) m_callTarget->release();
}

void CallFunc::update(float)
{
    if (m_callTarget && m_selector) (m_callTarget->*m_selector)();
}

// The copy takes its own reference to the same receiver, so either action may be destroyed first.
CallFunc* CallFunc::clone() const { return create(m_callTarget, m_selector); }

} // namespace engine
