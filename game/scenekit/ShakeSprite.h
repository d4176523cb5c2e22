// A sprite that reports shakes of the device (1.5 g or more on any one axis) or a tap on itself to
// its delegate, with an optional hint of two arrows bobbing beside it. Input is registered only
// while the sprite is on the stage.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Accelerometer.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"

namespace clinic::kit {

class ShakeSprite;

// Told of a shake on every frame while the device reads above the threshold and the sprite is
// armed, so the handler normally disarms the sprite (setAccelerometerEnabled(false)). Not deleted
// through this interface.
class ShakeSpriteDelegate {
public:
    virtual void startOrResumeShakeOutFlour(ShakeSprite* sprite) = 0;

protected:
    ~ShakeSpriteDelegate() = default;
};

class ShakeSprite : public engine::Sprite,
                                public engine::TouchHandler,
                                public engine::AccelerationHandler {
public:
    ShakeSprite() = default;

    // Touch priority while touch is on: after menus, with the tools; touches are never swallowed.
    static constexpr int kTouchPriority = 1;
    // Shake threshold on each axis, in hundredths of g.
    static constexpr float kThreshold = 150;
    // Arrow hint: bob depth in design units, one unit per tick of this many seconds.
    static constexpr int kBobLimit = 30;
    static constexpr float kBobInterval = 0.01f;

    // The picture `file`, set up as initSprite says; refuses a picture that cannot be loaded, or
    // no name.
    bool init(const std::string& file) override;
    bool init(const char* file) { return file && init(std::string(file)); }
    using engine::Sprite::init;
    ~ShakeSprite() override;

    // Resets touch off, accelerometer on, no sample, thresholds 150, no hint.
    virtual void initSprite();
    virtual ShakeSpriteDelegate* getDelegate() { return m_delegate; }
    // Not owned; the scene owns both and outlives the sprite.
    virtual void setDelegate(ShakeSpriteDelegate* delegate) { m_delegate = delegate; }

    // Registers (priority 1, not swallowing) or unregisters at once when the value changes and the
    // sprite is on the stage; off the stage only the flag changes and entering the stage acts on it.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Arms or disarms the shake test. On the stage it also takes the engine's one accelerometer
    // listener (or frees it if it is this sprite); off the stage only the flag changes.
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return m_accelerometerEnabled; }

    // Shows the two arrows "tool_jt_1.png" and "tool_jt_2.png" beside the sprite (in its parent,
    // z-order 2) and starts their bobbing; a second call replaces the arrows of the first.
    void startAccelerateTipAction();
    // Stops the bobbing and hides the arrows.
    void stopAccelerateTipAction();
    void updateTipSpritePosition(float dt);
    // The arrows, or null (before the hint, without a parent, or when the picture is missing).
    engine::Sprite* getTipSprite1() const { return m_tipSprite1.get(); }
    engine::Sprite* getTipSprite2() const { return m_tipSprite2.get(); }

    // (0, 0, content size) in the sprite's own space.
    engine::Rect getRect() const;
    // The touch's location in `node`'s space.
    engine::Vec2 getPointInParentNode(engine::Touch* touch, engine::Node* node) const;

    void onEnter() override;
    void onExit() override;
    // The shake test, once per frame.
    void update(float dt) override;

    // A tap inside getRect() disarms, stops the hint, bounces and reports; every touch is claimed.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;

protected:
    ShakeSpriteDelegate* m_delegate = nullptr; // borrowed: the scene layer that made the sprite; called only while the sprite is on the stage under it
    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = true;
    float m_lastX = 0, m_lastY = 0, m_lastZ = 0; // last sample × 100
    float m_thresholdX = kThreshold, m_thresholdY = kThreshold, m_thresholdZ = kThreshold;
    // Children of this sprite's parent; also held here, so a parent that drops them leaves no
    // dangling pointer.
    engine::RefPtr<engine::Sprite> m_tipSprite1, m_tipSprite2;
    engine::Vec2 m_tipBase1, m_tipBase2;
    int32_t m_bobOffset = 0;
    int32_t m_bobLimit = kBobLimit;
    bool m_bobGrowing = true;

private:
    void removeTipSprites();
};

} // namespace clinic::kit
