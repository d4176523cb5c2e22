/*
 * Keeps a retained list of frames and computes the play time from it on request.
 */
#include "engine/actions/Animation.h"

namespace engine {

Animation* Animation::create()
{
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerFrame, unsigned loops)
{
    Animation* animation = create();
    // Null frames are dropped by addFrame, so they take up no time.
    for (Ref* frame : frames) animation->addFrame(frame);
    animation->setDelayPerUnit(delayPerFrame);
    animation->setLoops(loops);
    return animation;
}

Animation::~Animation()
{
    for (Ref* frame : m_frames) frame->release();
}

void Animation::addFrame(Ref* frame)
{
    if (!frame) return;
    frame->retain();
    m_frames.push_back(frame);
}

// Five frames at 0.1 s played twice last 1 s. The result is 0 with no frames, delay or loops, and
// an Animate made then finishes on its first step.
float Animation::getDuration() const { return float(m_frames.size()) * m_delayPerUnit * float(m_loops); }

} // namespace engine
