// Multiplies the target's x and y scale by factors over a duration (seconds).
#pragma once

#include "engine/actions/ScaleTo.h"

namespace engine {

class ScaleBy : public ScaleTo {
public:
    // Autoreleased.
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    // The end scale is the start scale times the factors, read here.
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;

private:
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), m_factorX(factorX), m_factorY(factorY)
    {
    }

    float m_factorX, m_factorY;
};

} // namespace engine
