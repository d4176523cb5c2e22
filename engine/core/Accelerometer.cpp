#include "engine/core/Accelerometer.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

void Accelerometer::setAcceleration(const Acceleration& acceleration)
{
    m_last = acceleration;
    if (!m_delegate) return;
    RefPtr<Ref> keep(dynamic_cast<Ref*>(m_delegate));
    m_delegate->didAccelerate(acceleration);
}

} // namespace engine
