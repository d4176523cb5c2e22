/*
 * Passes the running node and a raw data pointer to a stored member function, keeping the receiver
 * alive by reference count.
 */
#include "engine/actions/CallFuncND.h"

namespace engine {

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data)
{
    auto* action = new CallFuncND(target, selector, data);
    action->autorelease();
    return action;
}

CallFuncND::CallFuncND(Ref* target, SEL_CallFuncND selector, void* data)
    : m_callTarget(target), m_selector(selector), m_data(data)
{
    if (m_callTarget) m_callTarget->retain();
}

CallFuncND::~CallFuncND()
{
    if (m_callTarget) m_callTarget->release();
}

void CallFuncND::update(float)
{
    if (m_callTarget && m_selector) (m_callTarget->*m_selector)(m_target, m_data);
}

// The clone shares the same data pointer, so the data must outlive each copy that may still run.
CallFuncND* CallFuncND::clone() const { return create(m_callTarget, m_selector, m_data); }

} // namespace engine
