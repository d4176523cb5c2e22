// A pop layer whose node drops in from above the top edge with a little bounce, and slides back
// up when it hides. The owner may ask to hear when a hide starts (before any animation), so it can
// forget the layer at once.
#pragma once

#include "engine/base/Callback.h"
#include "game/draw/Popup.h"

namespace clinic::studio {

class DropDownPopup : public Popup {
public:
    // Durations (seconds) and rates of the drop and the slide back.
    static constexpr float kDropStepDuration = 2.0f / 15;
    static constexpr float kDropEaseRate = 1.5f;
    static constexpr float kRiseDuration = 0.4f;
    static constexpr float kRiseEaseRate = 1.8f;

    // Hidden: mask transparent, sub node (once set) above the top edge. Autoreleased; null on failure.
    static DropDownPopup* create(float width, float height);

    // Dims and brings the sub node down to the middle: with `animated`, an overshoot below the
    // middle and a bounce back (0.4 s), squashing a little on the way.
    void show(bool animated) override;
    // Tells the will-hide target (with this layer), undims, and sends the sub node back above the
    // top edge (0.4 s when animated).
    void hide(bool animated, bool remove) override;
    // As a pop layer, then moves the node just above the visible area.
    void setSubNode(engine::Node* node) override;

    // Called with this layer as it starts to hide. Kept while the layer lives: the owner that
    // shows it (and holds it as a child) may capture itself raw.
    void setOnWillHide(engine::ObjectCallback callback) { m_onWillHide = std::move(callback); }

protected:
    DropDownPopup() = default;

private:
    engine::ObjectCallback m_onWillHide;
};

} // namespace clinic::studio
