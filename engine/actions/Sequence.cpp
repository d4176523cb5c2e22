#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {
float totalDuration(const std::vector<FiniteAction*>& steps)
{
    float total = 0;
    for (FiniteAction* step : steps)
        if (step) total += step->getDuration();
    return total;
}
} // namespace

Sequence::Sequence(const std::vector<FiniteAction*>& steps) : TimedAction(totalDuration(steps))
{
    float end = 0;
    for (FiniteAction* step : steps) {
        if (!step) continue;
        step->retain();
        m_actions.push_back(step);
        end += step->getDuration();
        m_ends.push_back(end);
    }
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
        if (now < end) {
            const float begin = m_current ? m_ends[m_current - 1] : 0;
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
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    m_current = m_actions.size();
    TimedAction::stop();
}

Sequence* Sequence::clone() const
{
    std::vector<FiniteAction*> copies;
    copies.reserve(m_actions.size());
    for (FiniteAction* action : m_actions) copies.push_back(action->clone());
    return make<Sequence>(copies);
}

} // namespace engine
