// Fades the target from its current opacity to 0 over a duration (seconds).
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}

    FadeOut* clone() const override;
};

} // namespace engine
