/*
 * Holds one reference per list entry, so a frame listed twice is retained and released twice.
 */
#include "engine/actions/Animation.h"

namespace engine {

Animation::Animation(const std::vector<Ref*>& frames, float delayPerFrame, unsigned loops)
{
    for (Ref* frame : frames) addFrame(frame);
    setDelayPerUnit(delayPerFrame);
    setLoops(loops);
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

// 4 frames at 0.1 s with 2 loops last 0.8 s; an empty list lasts 0.
float Animation::getDuration() const { return float(m_frames.size()) * m_delayPerUnit * float(m_loops); }

} // namespace engine
