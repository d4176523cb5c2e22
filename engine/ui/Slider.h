// A horizontal slider: a track, a progress bar that fills the track up to the thumb, and a thumb
// the finger drags. The value runs from the minimum (left end) to the maximum (right end).
//
// The slider's content size is the track's; the thumb sits on the track's middle line at the
// value's place. A touch that begins on the track or the thumb moves the thumb there at once and
// follows the finger until it lifts; each change of value by touch sends ValueChanged. setValue
// (the program's own change) moves the thumb without sending anything.
#pragma once

#include "engine/ui/Control.h"

#include <string>

namespace engine {

class Sprite;

class Slider : public Control {
public:
    // Autoreleased; null when a sprite or picture is missing. The sprites become children.
    static Slider* create(Sprite* track, Sprite* progress, Sprite* thumb);
    static Slider* create(const std::string& trackFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    virtual bool initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb);

    // Clamped to [minimum, maximum]; sends nothing.
    void setValue(float value);
    float getValue() const { return m_value; }
    // A minimum at or above the maximum pushes the maximum to minimum + 1 (and the other way round).
    void setMinimumValue(float minimum);
    float getMinimumValue() const { return m_minimum; }
    void setMaximumValue(float maximum);
    float getMaximumValue() const { return m_maximum; }

    // Children of the slider.
    Sprite* getBackgroundSprite() const { return m_track; }
    Sprite* getProgressSprite() const { return m_progress; }
    Sprite* getThumbSprite() const { return m_thumb; }

    // The value at a point of the slider's own space (clamped to the ends).
    float valueForLocation(Vec2 location) const;
    // The track, widened by half the thumb at each end and heightened to the thumb.
    bool isTouchInside(Touch* touch) const override;
    void needsLayout() override;
    void setEnabled(bool enabled) override;

    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Slider() = default;
    // Moves the value to where the touch is and sends ValueChanged if it changed.
    void trackTouch(Touch* touch);

    Sprite* m_track = nullptr;      // children (owned through the child list)
    Sprite* m_progress = nullptr; // owned by the tree: child of the slider
    Sprite* m_thumb = nullptr;    // owned by the tree: child of the slider
    Rect m_progressRect;            // the progress sprite's whole texture rectangle
    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 1;
    bool m_tracking = false;
};

} // namespace engine
