#include "engine/actions/Call.h"

namespace engine {

Call* Call::create(Callback callback)
{
    auto* action = new Call(std::move(callback));
    action->autorelease();
    return action;
}

Call::Call(Callback callback) : m_callback(std::move(callback)) {}

void Call::update(float)
{
    if (!m_callback) return;
    // The callback may stop this action (removing its node); its captures live until it returns.
    RefPtr<Call> self(this);
    m_callback();
}

Call* Call::clone() const { return create(m_callback); }

} // namespace engine
