/*
 * Steps a retained inner action with frame time and restarts it whenever it is done, spending the
 * overshoot in the new round.
 */
#include "engine/actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(TimedAction* action)
{
    if (!action) return nullptr;
    auto* repeat = new RepeatForever(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever::RepeatForever(TimedAction* action) : m_inner(action) { m_inner->retain(); }

RepeatForever::~RepeatForever() { m_inner->release(); }

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    const unsigned run = runId();
    m_inner->step(dt);
    while (isSameRun(run) && m_inner->isDone()) {
        // Read before the restart, which resets the elapsed time: a 1 s round at 1.25 s leaves
        // 0.25 s.
        const float over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A 0 s round is done after any step, so without this return the loop would not end.
        if (m_inner->getDuration() <= 0 || over <= 0) return;
        m_inner->step(over);
    }
}

void RepeatForever::stop()
{
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

} // namespace engine
