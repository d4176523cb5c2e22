#include "engine/actions/Call.h"

namespace engine {

Call::Call(Callback callback) : m_callback(std::move(callback)) {}

void Call::update(float)
{
    if (!m_callback) return;
    // The callback may stop this action (removing its node); its captures live until it returns.
    RefPtr<Call> self(this);
    m_callback();
}

Call* Call::clone() const { return make<Call>(m_callback); }

} // namespace engine
