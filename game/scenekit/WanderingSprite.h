// A sprite that lives by itself once it is on the stage: it starts at a random angle, wanders
// about inside its parent in small random steps and breathes, its scale swinging between about
// 0.8 and 1 (the cells under the microscope).
#pragma once

#include "engine/scene/Sprite.h"

namespace clinic::kit {

class WanderingSprite : public engine::Sprite {
public:
    // Tag of the running wander step (a move-by followed by the next step).
    static constexpr int kWanderActionTag = 0x5743;

    // A new sprite of the picture `file` (the loaded atlas frame of that name, else the file), not
    // growing; null when the picture cannot be loaded. Autoreleased.
    static WanderingSprite* initSprite(const char* file);

    // Random rotation (0 to 359 degrees), then the wander and the breathing start. Entering the
    // stage again restarts the wander rather than running a second one beside it.
    void onEnter() override;

    // One wander step: a move-by of (r2 mod 50 − 25, r3 mod 50 − 25) in (r1 mod 5 + 10) ÷ 10 s,
    // or standing still for that long when the step would leave the parent's content rectangle;
    // then the next step.
    void setSpriteAnimation();
    // Called every 0.1 s: above 1 it shrinks, below 0.8 it grows, in between it goes on the way it
    // was going, 1 % per call.
    void scaleSprite(float dt);

    bool isGrowing() const { return m_growing; }

protected:
    WanderingSprite() = default;

private:
    void nextStep(engine::Node* self);

    bool m_growing = false;
};

} // namespace clinic::kit
