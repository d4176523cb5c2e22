// A sprite that reports shakes of the device (1.5 g or more on any axis) or a tap on itself to its
// delegate, with an optional hint of two bobbing arrows beside it.
#pragma once

#include "engine/core/Accelerometer.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"

#include <string>

class JXShakeAccelerateSprite;

class JXShakeAccelerateSpriteDelegate {
public:
    virtual void startOrResumeShakeOutFlour(JXShakeAccelerateSprite* sprite) = 0;
};

class JXShakeAccelerateSprite : public engine::Sprite,
                                public engine::TargetedTouchDelegate,
                                public engine::AccelerometerDelegate {
public:
    // Autoreleased, or null when the picture cannot be loaded.
    static JXShakeAccelerateSprite* spriteWithFileName(const char* file);

    virtual void initSprite();
    virtual JXShakeAccelerateSpriteDelegate* getDelegate() { return m_pDelegate; }
    // Not owned; the scene owns both and outlives the sprite.
    virtual void setDelegate(JXShakeAccelerateSpriteDelegate* delegate) { m_pDelegate = delegate; }

    // Priority 1, not swallowing; acts at once when the value changes.
    void setTouchEnabled(bool enabled);
    // Acts at once while on the stage (takes or frees the engine's one accelerometer listener).
    void setAccelerometerEnabled(bool enabled);
    bool getAccelerometerStatu() const { return m_bAccelerometerEnabled; }

    void startAccelerateTipAction();
    void stopAccelerateTipAction();
    void updateTipSpritePosition(float dt);

    // (0, 0, content size) in the sprite's own space.
    engine::Rect getRect() const;
    engine::Vec2 getPointInParentNode(engine::Touch* touch, engine::Node* node) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;

    // Shake thresholds, hundredths of g.
    static constexpr float kThreshold = 150;

protected:
    JXShakeAccelerateSprite() = default;

    JXShakeAccelerateSpriteDelegate* m_pDelegate = nullptr;
    bool m_bTouchEnabled = false;
    bool m_bAccelerometerEnabled = true;
    float m_fLastX = 0, m_fLastY = 0, m_fLastZ = 0;
    float m_fThresholdX = kThreshold, m_fThresholdY = kThreshold, m_fThresholdZ = kThreshold;
    engine::Sprite* m_pTipSprite1 = nullptr; // owned through the parent's node tree
    engine::Sprite* m_pTipSprite2 = nullptr;
    engine::Vec2 m_obTipBase1, m_obTipBase2;
    int m_nBobOffset = 0;
    int m_nBobLimit = 30;
    bool m_bBobGrowing = true;
};
