/*
 * Runs its parts side by side on one target. create() retains the non-null actions and takes the
 * longest duration; startWithTarget() starts them together, and update() turns overall progress
 * into seconds, then into each part's own progress. m_running marks the parts still to be stopped,
 * so update() and stop() don't both stop the same one.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions)
{
    std::vector<FiniteTimeAction*> parts;
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        parts.push_back(action);
        duration = std::max(duration, action->getDuration());
    }
    auto* spawn = new Spawn(std::move(parts), duration);
    spawn->autorelease();
    return spawn;
}

Spawn::Spawn(std::vector<FiniteTimeAction*> actions, float duration)
    : ActionInterval(duration), m_actions(std::move(actions)), m_running(m_actions.size(), false)
{
}

Spawn::~Spawn()
{
    for (FiniteTimeAction* action : m_actions) action->release();
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        m_actions[i]->startWithTarget(target);
        m_running[i] = true;
    }
}

void Spawn::update(float t)
{
    // Progress past 1 is held at the full duration.
    const float now = t >= 1 ? getDuration() : t * getDuration();
    const unsigned run = runId();
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_running[i]) continue;
        FiniteTimeAction* action = m_actions[i];
        const float part = action->getDuration();
        // A part of 0 s counts as finished at once, which avoids 0 / 0 below. Halfway through a 4
        // s spawn now is 2: a 1 s part gets 1 and stops, a 4 s part gets 0.5.
        const bool finished = now >= part;
        action->update(finished ? 1 : now / part);
        // The part's update may have stopped or restarted this spawn; m_running then belongs to
        // another run and is left alone.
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
    ActionInterval::stop();
}

Spawn* Spawn::clone() const
{
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(m_actions.size());
    for (FiniteTimeAction* action : m_actions) copies.push_back(action->clone());
    return create(copies);
}

} // namespace engine
