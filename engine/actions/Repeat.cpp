#include "engine/actions/Repeat.h"

namespace engine {

bool Repeat::init(FiniteAction* action, unsigned times)
{
    if (!action) return false;
    m_duration = action->getDuration() * float(times);
    m_times = times;
    assignRetained(m_inner, action);
    return true;
}

Repeat::~Repeat()
{
    if (m_inner) m_inner->release();
}

void Repeat::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_finished = 0;
    if (m_times > 0) m_inner->startWithTarget(target);
}

void Repeat::update(float t)
{
    // Rounds are counted in units of the inner action; at t = 1 all of them are done.
    const float rounds = t >= 1 ? float(m_times) : t * float(m_times);
    const unsigned run = runId();
    while (m_finished < m_times && rounds >= float(m_finished + 1)) {
        m_inner->update(1);
        if (!isSameRun(run)) return;
        m_inner->stop();
        ++m_finished;
        if (m_finished < m_times) m_inner->startWithTarget(m_target);
    }
    if (m_finished < m_times) m_inner->update(rounds - float(m_finished));
}

void Repeat::stop()
{
    if (m_finished < m_times && m_inner->getTarget()) m_inner->stop();
    m_finished = m_times;
    TimedAction::stop();
}

Repeat* Repeat::clone() const { return make<Repeat>(m_inner->clone(), m_times); }

} // namespace engine
