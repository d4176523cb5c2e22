/*
 * Turns the clock value t into a frame index counted over all loops, and hands the target a frame
 * only when that index changes.
 */
#include "engine/actions/Animate.h"

#include "engine/actions/Animation.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    if (!animation) return nullptr;
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

Animate::Animate(Animation* animation) : TimedAction(animation->getDuration()), m_animation(animation)
{
    m_animation->retain();
}

Animate::~Animate() { m_animation->release(); }

void Animate::startWithTarget(Node* target)
{
    TimedAction::startWithTarget(target);
    // Forgets the last run's frame, so a restart hands over its first one again.
    m_shown = -1;
}

void Animate::update(float t)
{
    const auto& frames = m_animation->getFrames();
    const long perLoop = long(frames.size());
    const long total = perLoop * long(m_animation->getLoops());
    if (total == 0) return;
    // With 4 frames and 2 loops, t = 0.5 gives 4, frame 0 of the second loop; t = 1 gives 8, held
    // to 7.
    const long index = std::min(total - 1, long(std::floor(t * float(total))));
    if (index == m_shown) return;
    m_shown = index;
    m_target->setDisplayFrameFromAnimation(frames[size_t(index % perLoop)]);
}

Animate* Animate::clone() const { return create(m_animation); }

} // namespace engine
