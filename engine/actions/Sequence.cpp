/*
 * Turns the fraction of the whole run into seconds and walks the steps by their end times. A step
 * is started only when reached, so it reads start values left by the steps before it. One update
 * may finish several steps, and each is stopped before the next starts.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteAction*> actions)
{
    return create(std::vector<FiniteAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteAction*>& actions)
{
    std::vector<FiniteAction*> steps;
    std::vector<float> ends;
    float end = 0;
    for (FiniteAction* action : actions) {
        if (!action) continue;
        // This reference passes to the sequence, whose destructor releases it.
        action->retain();
        steps.push_back(action);
        // Durations of 1, 0 and 2 s give ends of 1, 1 and 3.
        end += action->getDuration();
        ends.push_back(end);
    }
    auto* sequence = new Sequence(std::move(steps), std::move(ends), end);
    sequence->autorelease();
    return sequence;
}

Sequence::Sequence(std::vector<FiniteAction*> actions, std::vector<float> ends, float duration)
    : TimedAction(duration), m_actions(std::move(actions)), m_ends(std::move(ends))
{
}

Sequence::~Sequence()
{
    for (FiniteAction* action : m_actions) action->release();
}

void Sequence::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::update(float t)
{
    // The sequence's own total is the last end, so at t = 1 every step counts as reached.
    const float now = t >= 1 ? getDuration() : t * getDuration();
    const unsigned run = runId();
    while (m_current < m_actions.size()) {
        FiniteAction* action = m_actions[m_current];
        if (!m_currentStarted) {
            m_currentStarted = true;
            action->startWithTarget(m_target);
        }
        const float end = m_ends[m_current];
        // A 0 s step is reached only when now is at or past its end, so the division below never
        // has a zero divisor.
        if (now < end) {
            const float begin = m_current ? m_ends[m_current - 1] : 0;
            // For a step from 1 s to 3 s, now = 2 gives 0.5.
            action->update(std::max(0.f, (now - begin) / (end - begin)));
            return;
        }
        action->update(1);
        // The step's callback may have stopped (or restarted) this sequence.
        if (!isSameRun(run)) return;
        action->stop();
        ++m_current;
        m_currentStarted = false;
    }
}

void Sequence::stop()
{
    // A step not yet started in this run has nothing to stop.
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    // Past the last step, so a later update does nothing until the sequence is started again.
    m_current = m_actions.size();
    TimedAction::stop();
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteAction*> copies;
    copies.reserve(m_actions.size());
    for (FiniteAction* action : m_actions) copies.push_back(action->clone());
    return create(copies);
}

} // namespace engine
