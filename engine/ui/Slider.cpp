/*
 * Turns a finger's place along the track into a value, and draws the value back as a thumb
 * position and a cropped progress bar. A touch that moves the thumb goes through trackTouch, which
 * stores the new value with setValue and then notifies; the program's own changes enter at
 * setValue. Both routes end in needsLayout, which works from m_value and the range alone.
 * m_tracking marks the one drag in progress and turns away a second finger.
 */
#include "engine/ui/Slider.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace engine {

Slider* Slider::create(Sprite* track, Sprite* progress, Sprite* thumb)
{
    auto* slider = new Slider();
    if (!slider->initWithSprites(track, progress, thumb)) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

Slider* Slider::create(const std::string& trackFile, const std::string& progressFile,
                                     const std::string& thumbFile)
{
    return create(Sprite::create(trackFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

bool Slider::initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb)
{
    if (!track || !progress || !thumb || !Control::init()) return false;
    m_track = track;
    m_progress = progress;
    m_thumb = thumb;
    // Taken before the first layout crops the sprite: each layout scales this full rectangle, so
    // crops do not compound and the bar can grow back.
    m_progressRect = progress->getTextureRect();
    if (m_progressRect.size == Size()) m_progressRect.size = progress->getContentSize();
    setContentSize(track->getContentSize());
    m_track->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_progress->setAnchorPoint(Vec2(0, 0.5f));
    m_thumb->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(m_track, 0);
    addChild(m_progress, 1);
    addChild(m_thumb, 2);
    needsLayout();
    return true;
}

void Slider::setValue(float value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    needsLayout();
}

void Slider::setMinimumValue(float minimum)
{
    m_minimum = minimum;
    // needsLayout divides by the width of the range and std::clamp needs its bounds in order, so
    // the other end moves before setValue runs. From a range of 0 to 1 with value 0, a minimum of
    // 5 gives 5 to 6 and the value rises to 5.
    if (m_minimum >= m_maximum) m_maximum = m_minimum + 1;
    setValue(m_value);
}

void Slider::setMaximumValue(float maximum)
{
    m_maximum = maximum;
    if (m_maximum <= m_minimum) m_minimum = m_maximum - 1;
    setValue(m_value);
}

void Slider::needsLayout()
{
    if (!m_thumb) return;
    const Size size = m_contentSize;
    // In a range of 0 to 10, value 2.5 gives 0.25: on a track 200 wide the thumb's centre goes to
    // x = 50, and a progress picture 180 wide shows its left 45.
    const float fraction = (m_value - m_minimum) / (m_maximum - m_minimum);
    m_track->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_progress->setPosition(0, size.height * 0.5f);
    Rect shown = m_progressRect;
    shown.size.width = m_progressRect.size.width * fraction;
    m_progress->setTextureRect(shown);
    m_thumb->setPosition(size.width * fraction, size.height * 0.5f);
}

void Slider::setEnabled(bool enabled)
{
    Control::setEnabled(enabled);
    if (m_thumb) m_thumb->setOpacity(enabled ? 255 : 128);
}

float Slider::valueForLocation(Vec2 location) const
{
    const float width = m_contentSize.width;
    const float fraction = width > 0 ? std::clamp(location.x / width, 0.f, 1.f) : 0.f;
    return m_minimum + fraction * (m_maximum - m_minimum);
}

bool Slider::isTouchInside(Touch* touch) const
{
    const Size thumb = m_thumb ? m_thumb->getContentSize() : Size();
    const float height = std::max(m_contentSize.height, thumb.height);
    // A 200 x 10 track with a 30 x 30 thumb takes touches from x = -15 to 215 and y = -10 to 20,
    // so the thumb can be grabbed whole at either end.
    const Rect area(-thumb.width * 0.5f, (m_contentSize.height - height) * 0.5f, m_contentSize.width + thumb.width,
                    height);
    return area.containsPoint(getTouchLocation(touch));
}

void Slider::trackTouch(Touch* touch)
{
    const float value = valueForLocation(getTouchLocation(touch));
    if (value == m_value) return;
    setValue(value);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Slider::onExit()
{
    if (m_tracking) {
        // Left set, the flag would make onTouchBegan refuse new touches once the slider is shown
        // again.
        m_tracking = false;
        setHighlighted(false);
    }
    Control::onExit();
}

bool Slider::onTouchBegan(Touch* touch, Event*)
{
    if (m_tracking || !canTakeTouches() || !isTouchInside(touch)) return false;
    RefPtr<Slider> self(this);   // the value handler may remove the slider
    m_tracking = true;
    setHighlighted(true);
    trackTouch(touch);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*)
{
    if (m_tracking && m_enabled) trackTouch(touch);
}

void Slider::onTouchEnded(Touch* touch, Event*)
{
    if (!m_tracking) return;
    // Members are still written after the value handler has run, so the slider must outlive it.
    RefPtr<Slider> self(this);
    if (m_enabled) trackTouch(touch);
    m_tracking = false;
    setHighlighted(false);
}

void Slider::onTouchCancelled(Touch*, Event*)
{
    if (!m_tracking) return;
    m_tracking = false;
    setHighlighted(false);
}

} // namespace engine
