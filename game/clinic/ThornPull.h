// The splinter pulled out with a finger, for devices that cannot be shaken and children who cannot
// shake one: a layer over the shake hint (which holds every other touch) that follows one finger
// on the pincers at the splinter and reports once it has gone far enough the way out.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"

#include <functional>
#include <vector>

namespace clinic {

// It follows one finger, and only that one: either the finger that still holds the pincers from
// their drag (its moves come through the pincers, heldMoved) or a touch that begins on a grip.
// Once armed, a drag of `distance` units from where the finger was when it was armed (or from
// where it came down, if later) pulls, whichever way it goes except into the finger. Other touches
// pass on to the hint, which eats them.
class ThornPull : public engine::Layer {
public:
    // `thorn` and `grips` (the splinter and the pincers' arms on it; nulls are skipped) must
    // outlive the layer: they are in the scene's hand layer, alive while the scene is. `pulled`
    // runs once, when a touch of this layer pulls; it may remove the layer.
    bool init(engine::Node* thorn, const std::vector<engine::Node*>& grips, float distance, std::function<void()> pulled);

    // From now on a drag pulls; a finger already on the pincers counts from where it is.
    void arm();
    bool isArmed() const { return m_armed; }

    // The finger that dragged the pincers here still holds them: followed from `world` (where the
    // pincers are, which keeps the finger's offset), and no other finger is taken meanwhile.
    void holdFromDrag(engine::Vec2 world);
    // That finger moved the pincers to `world`: whether it has pulled (the caller pulls; `pulled`
    // does not run for it).
    bool heldMoved(engine::Vec2 world);
    // That finger lifted.
    void heldReleased() { m_held = false; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    // Far enough, and any way but into the finger.
    bool pulls(engine::Vec2 moved) const;
    engine::Vec2 inThornParent(const engine::Touch* touch) const;
    engine::Vec2 inThornParent(engine::Vec2 world) const;

    std::vector<engine::Node*> m_grips; // borrowed: see init
    engine::Node* m_thorn = nullptr;      // borrowed: see init
    float m_distance = 0;
    std::function<void()> m_pulled;
    engine::RefPtr<engine::Touch> m_touch; // the followed finger, while it is down
    engine::Vec2 m_start;
    engine::Vec2 m_heldAt; // where the pincers' finger is, in the splinter's parent's space
    bool m_held = false;
    bool m_armed = false;
};

} // namespace clinic
