// Turns a quick sideways shake of the mouse, while the right button is held, into a jolt of the
// device: the desktop's stand-in for shaking a phone.
#pragma once

namespace pocketclinic::host {

class MouseShake {
public:
    // A swing counts when the pointer travels at least this far (window points) one way before
    // turning back; a shake is this many turns within the window of time.
    static constexpr float kMinSwing = 24.0f;
    static constexpr int kTurns = 3;
    static constexpr double kWindowSeconds = 0.6;
    // After a shake, nothing more is reported for this long.
    static constexpr double kCooldownSeconds = 0.4;

    // Feeds one pointer position; `seconds` is any steadily increasing clock. True when this
    // movement completes a shake. Positions while the button is up reset the detector.
    bool feed(double seconds, float x, bool rightButtonDown);

private:
    void reset();

    bool m_tracking = false;
    float m_extreme = 0;      // farthest point of the current swing
    float m_swingStart = 0;   // where the current swing began
    int m_direction = 0;      // -1, 0 (not yet moving), +1
    double m_turnTimes[kTurns] = {};
    int m_turnCount = 0;
    double m_quietUntil = -1;
};

} // namespace pocketclinic::host
