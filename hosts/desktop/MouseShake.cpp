// Mouse-shake detection: counts direction turns of swings long enough to be deliberate.
#include "hosts/desktop/MouseShake.h"

#include <cmath>

namespace pocketclinic::host {

void MouseShake::reset()
{
    m_tracking = false;
    m_direction = 0;
    m_turnCount = 0;
}

bool MouseShake::feed(double seconds, float x, bool rightButtonDown)
{
    if (!rightButtonDown) {
        reset();
        return false;
    }
    if (!m_tracking) {
        m_tracking = true;
        m_extreme = m_swingStart = x;
        m_direction = 0;
        m_turnCount = 0;
        return false;
    }
    if (m_direction == 0) {
        if (std::fabs(x - m_swingStart) >= kMinSwing) {
            m_direction = x > m_swingStart ? 1 : -1;
            m_extreme = x;
        }
        return false;
    }
    if ((x - m_extreme) * static_cast<float>(m_direction) > 0) {
        m_extreme = x; // still going the same way
        return false;
    }
    if (std::fabs(x - m_extreme) < kMinSwing) return false; // jitter, not a turn yet

    // Turned back far enough. Every swing is at least kMinSwing long: the first by the start rule,
    // the others because a turn needs that much travel back.
    m_swingStart = m_extreme;
    m_extreme = x;
    m_direction = -m_direction;

    // Keep the turns of the last kWindowSeconds, newest last.
    int kept = 0;
    for (int i = 0; i < m_turnCount; ++i)
        if (seconds - m_turnTimes[i] <= kWindowSeconds) m_turnTimes[kept++] = m_turnTimes[i];
    m_turnCount = kept;
    if (m_turnCount == kTurns) {
        for (int i = 1; i < kTurns; ++i) m_turnTimes[i - 1] = m_turnTimes[i];
        --m_turnCount;
    }
    m_turnTimes[m_turnCount++] = seconds;
    if (m_turnCount < kTurns || seconds < m_quietUntil) return false;
    m_turnCount = 0;
    m_quietUntil = seconds + kCooldownSeconds;
    return true;
}

} // namespace pocketclinic::host
