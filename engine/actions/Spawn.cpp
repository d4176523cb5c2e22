/*
 * Turns the fraction of the whole run into seconds and gives each running part its own fraction.
 * m_running marks the parts still to be updated and stopped. A part that ends early is stopped at
 * once, while the others go on.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteAction*> actions)
{
    return create(std::vector<FiniteAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteAction*>& actions)
{
    std::vector<FiniteAction*> parts;
    float duration = 0;
    for (FiniteAction* action : actions) {
        if (!action) continue;
        // This reference passes to the spawn, whose destructor releases it.
        action->retain();
        parts.push_back(action);
        duration = std::max(duration, action->getDuration());
    }
    auto* spawn = new Spawn(std::move(parts), duration);
    spawn->autorelease();
    return spawn;
}

// m_running is sized from m_actions, which is initialised first; the parameter has been moved from
// by then.
Spawn::Spawn(std::vector<FiniteAction*> actions, float duration)
    : TimedAction(duration), m_actions(std::move(actions)), m_running(m_actions.size(), false)
{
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
        // With parts of 1 s and 2 s, t = 0.75 is 1.5 s: the first gets 1, the second 0.75. A 0 s
        // part counts as finished, so it is never divided by.
        action->update(finished ? 1 : now / part);
        // The part may have stopped or restarted this spawn, so the flags may no longer describe
        // this run.
        if (!isSameRun(run)) return;
        if (finished) {
            // Cleared so that later updates and stop() skip this part.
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
    return create(copies);
}

} // namespace engine
