#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

namespace {
float longestDuration(const std::vector<FiniteAction*>& steps)
{
    float longest = 0;
    for (FiniteAction* step : steps)
        if (step) longest = std::max(longest, step->getDuration());
    return longest;
}
} // namespace

Spawn::Spawn(const std::vector<FiniteAction*>& steps) : TimedAction(longestDuration(steps))
{
    for (FiniteAction* step : steps) {
        if (!step) continue;
        step->retain();
        m_actions.push_back(step);
    }
    m_running.assign(m_actions.size(), false);
}

Spawn::~Spawn()
{
    for (FiniteAction* action : m_actions) action->release();
}

void Spawn::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        m_actions[i]->startWithTarget(target);
        m_running[i] = true;
    }
}

void Spawn::update(float t)
{
    const float now = t >= 1 ? getDuration() : t * getDuration();
    const unsigned run = runId();
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_running[i]) continue;
        FiniteAction* action = m_actions[i];
        const float part = action->getDuration();
        const bool finished = now >= part;
        action->update(finished ? 1 : now / part);
        if (!isSameRun(run)) return;
        if (finished) {
            m_running[i] = false;
            action->stop();
        }
    }
}

void Spawn::stop()
{
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_running[i]) m_actions[i]->stop();
        m_running[i] = false;
    }
    TimedAction::stop();
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteAction*> copies;
    copies.reserve(m_actions.size());
    for (FiniteAction* action : m_actions) copies.push_back(action->clone());
    return make<Spawn>(copies);
}

} // namespace engine
