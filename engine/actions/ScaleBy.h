// Multiplies the target's x and y scale by factors over a duration (seconds).
#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    ScaleBy(float duration, float factor) : ScaleBy(duration, factor, factor) {}
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), m_factorX(factorX), m_factorY(factorY)
    {
    }

    // The end scale is the start scale times the factors, read here.
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;

private:
    float m_factorX, m_factorY;
};

} // namespace engine
