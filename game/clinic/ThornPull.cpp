// The splinter's finger pull.
#include "game/clinic/ThornPull.h"

#include "game/clinic/SplinterLayout.h"
#include "game/scenekit/PopLayer.h"

#include <algorithm>
#include <cmath>

namespace clinic {

using engine::Vec2;
using L = SplinterLayout;

// Positions are measured in the space of the splinter's parent, so the splinter must have a parent
// before a finger is followed. The splinter is itself a grip, even when all the others are null.
bool ThornPull::init(engine::Node* thorn, const std::vector<engine::Node*>& grips, float distance,
                     std::function<void()> pulled)
{
    if (!thorn || !engine::Layer::init()) return false;
    m_grips = {thorn};
    for (engine::Node* grip : grips)
        if (grip) m_grips.push_back(grip);
    m_thorn = thorn;
    m_distance = distance;
    m_pulled = std::move(pulled);
    setTouchMode(engine::TouchMode::OneByOne);
    // One below the pop layer's priority, so this layer is asked first; it swallows only the
    // touches that onTouchBegan accepts.
    setTouchPriority(kit::PopLayer::kTouchPriority - 1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Moves the starting point to where the finger is now, so that wandering before this call does not
// count towards the distance.
void ThornPull::arm()
{
    m_armed = true;
    if (m_touch) m_start = inThornParent(m_touch.get());
    else if (m_held) m_start = m_heldAt;
}

void ThornPull::holdFromDrag(Vec2 world)
{
    m_held = true;
    m_heldAt = m_start = inThornParent(world);
}

bool ThornPull::heldMoved(Vec2 world)
{
    if (!m_held) return false;
    // Kept up to date even before arming, because arm takes its starting point from here.
    m_heldAt = inThornParent(world);
    if (!m_armed || !pulls(m_heldAt - m_start)) return false;
    // Letting go of the hold makes the pull report true once; later moves return false.
    m_held = false;
    return true;
}

bool ThornPull::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Refusing here lets the touch go on to the layers behind.
    if (m_touch || m_held || !m_thorn->isVisibleInTree()) return false;
    const bool onGrip = std::any_of(m_grips.begin(), m_grips.end(), [touch](const engine::Node* grip) {
        const engine::Size size = grip->getContentSize();
        const Vec2 p = grip->convertTouchToNodeSpace(touch);
        constexpr float kSlack = L::kGripSlack;
        return p.x >= -kSlack && p.y >= -kSlack && p.x <= size.width + kSlack && p.y <= size.height + kSlack;
    });
    if (!onGrip) return false;
    m_touch.reset(touch);
    m_start = inThornParent(touch);
    return true;
}

void ThornPull::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (touch != m_touch.get() || !m_armed || !pulls(inThornParent(touch) - m_start)) return;
    // Cleared before the callback, so further moves of this finger cannot pull again.
    m_touch.reset();
    // The scene takes the hint away, this layer with it.
    engine::RefPtr<ThornPull> self(this);
    if (m_pulled) m_pulled();
}

void ThornPull::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (touch == m_touch.get()) m_touch.reset();
}

void ThornPull::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

// Compares the cosine of the angle between the drag and the inward direction with a limit, which
// rules out only a cone around that direction. A drag of (30, 40) has length 50 and passes the
// first test when the distance is 50 or less.
bool ThornPull::pulls(Vec2 moved) const
{
    const float length = std::sqrt(moved.x * moved.x + moved.y * moved.y);
    if (length < m_distance) return false;
    return (moved.x * L::kThornInward.x + moved.y * L::kThornInward.y) / length <= L::kPullIntoFingerCos;
}

Vec2 ThornPull::inThornParent(const engine::Touch* touch) const { return inThornParent(touch->getLocation()); }

Vec2 ThornPull::inThornParent(Vec2 world) const { return m_thorn->getParent()->convertToNodeSpace(world); }

} // namespace clinic
