// Plays an Animation on the target: frame i of n is shown from i/n of each loop on, and the last
// frame stays shown at the end. The duration is the animation's, read when the action is made.
#pragma once

#include "engine/actions/TimedAction.h"

namespace engine {

class Animation;

class Animate : public TimedAction {
public:
    // Autoreleased; null if `animation` is null. Retains the animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    // Calls the target's setDisplayFrameFromAnimation when the frame changes.
    void update(float t) override;
    Animate* clone() const override;

    Animation* getAnimation() const { return m_animation; }

private:
    explicit Animate(Animation* animation);

    Animation* m_animation; // strong
    long m_shown = -1;      // index (over all loops) of the frame last handed to the target
};

} // namespace engine
