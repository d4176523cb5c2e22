// A frame animation: display frames shown one after another, each for the same time.
//
// Frames are kept as plain Ref objects (sprite frames in practice); the action that plays them
// hands each to Node::setDisplayFrameFromAnimation, which the sprite class overrides.
#pragma once

#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class Animation : public Ref {
public:
    Animation() = default;
    // `delayPerFrame` in seconds; `loops` plays of the frame list per run.
    Animation(const std::vector<Ref*>& frames, float delayPerFrame, unsigned loops = 1);
    ~Animation() override;

    // Retains the frame; null is ignored.
    void addFrame(Ref* frame);
    const std::vector<Ref*>& getFrames() const { return m_frames; }

    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned loops) { m_loops = loops; }
    unsigned getLoops() const { return m_loops; }

    // Frames × delay × loops, in seconds.
    float getDuration() const;

private:
    std::vector<Ref*> m_frames; // strong
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
};

} // namespace engine
