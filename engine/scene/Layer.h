// A window-sized node that can take input: touches, the keypad and the accelerometer.
//
// It is placed by its lower-left corner whatever its anchor (the anchor stays the pivot for scale
// and rotation). Input is registered only while the layer is on the stage: the enabled flags say
// what entering the stage does, and leaving the stage unregisters everything. On entering, the
// layer registers before its children enter, so at equal touch priority its children (registered
// later) are asked first.
#pragma once

#include "engine/core/Accelerometer.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

// Standard (multi-touch, onTouches*) or targeted (single-touch, onTouch*) handling.
enum class TouchMode { AllAtOnce, OneByOne };

class Layer : public Node,
              public TouchHandler,
              public MultiTouchHandler,
              public KeyHandler,
              public AccelerationHandler {
public:
    Layer() = default;

    // Content size: the scene runner's window size (design units).
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // Registers with the scene runner's touch dispatcher as the mode, priority and swallowing say.
    // Overrides register their own way; removal takes this layer out of both handler lists.
    virtual void registerWithTouchDispatcher();

    // Each setter acts at once while the layer is on the stage (registering, unregistering, or
    // re-registering with the new settings, which makes it the newest of its priority).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }
    // Lower numbers are asked first.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    // Targeted mode only: whether a claimed touch is hidden from later handlers.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }

    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    // The accelerometer has one listener: enabling takes it over; disabling frees it if it is ours.
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }

    // Targeted default: the touch is not claimed.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void didAccelerate(const Acceleration& acceleration) override;

private:
    void registerTouches();
    void unregisterTouches();
    void reregisterTouches();

    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::AllAtOnce;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
    bool m_accelerometerEnabled = false;
};

} // namespace engine
