/*
 * Stores each sample before passing it to the delegate; the three-number overload first stamps it
 * with the current time.
 */
#include "engine/core/Accelerometer.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/TimeSource.h"

namespace engine {

void Accelerometer::setAcceleration(const Acceleration& acceleration)
{
    m_last = acceleration;
    if (!m_delegate) return;
    // Keeps a Ref-derived listener alive through a callback that may release it; for other
    // listeners the cast gives null.
    RefPtr<Ref> keep(dynamic_cast<Ref*>(m_delegate));
    m_delegate->didAccelerate(acceleration);
}

void Accelerometer::setAcceleration(double x, double y, double z)
{
    Acceleration sample;
    sample.x = x;
    sample.y = y;
    sample.z = z;
    sample.timestamp = currentTimeSeconds();
    setAcceleration(sample);
}

} // namespace engine
