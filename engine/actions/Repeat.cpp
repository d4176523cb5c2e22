/*
 * Maps the fraction of the whole run onto rounds of one retained inner action, which is stopped
 * and started again between rounds.
 */
#include "engine/actions/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteAction* action, unsigned times)
{
    if (!action) return nullptr;
    auto* repeat = new Repeat(action, times);
    repeat->autorelease();
    return repeat;
}

Repeat::Repeat(FiniteAction* action, unsigned times)
    : TimedAction(action->getDuration() * float(times)), m_inner(action), m_times(times)
{
    m_inner->retain();
}

Repeat::~Repeat() { m_inner->release(); }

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
    // With 3 rounds, t = 0.5 gives 1.5: round one is finished here and round two is updated to 0.5
    // below. A long frame can finish several rounds.
    while (m_finished < m_times && rounds >= float(m_finished + 1)) {
        m_inner->update(1);
        // Finishing the round may have stopped or restarted this action, so m_finished may belong
        // to another run.
        if (!isSameRun(run)) return;
        m_inner->stop();
        ++m_finished;
        if (m_finished < m_times) m_inner->startWithTarget(m_target);
    }
    if (m_finished < m_times) m_inner->update(rounds - float(m_finished));
}

void Repeat::stop()
{
    // After the last round the inner action is already stopped, so it is skipped.
    if (m_finished < m_times && m_inner->getTarget()) m_inner->stop();
    m_finished = m_times;
    TimedAction::stop();
}

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

} // namespace engine
