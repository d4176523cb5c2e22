// Fades the target from its current opacity to 255 over a duration (seconds).
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}

    FadeIn* clone() const override;
};

} // namespace engine
