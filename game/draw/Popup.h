// A modal layer: a black mask that fades in to dim what lies below, and one node shown above it.
//
// While it is on the stage it takes every touch that reaches it (a targeted handler at priority
// −128 that claims and swallows each touch), so nothing under it receives touches. Controls of
// its sub node use the same priority and enter the stage after it, so they are asked first and
// keep working.
//
// A pop layer on its way out (hidden with `remove`) takes no more input: from the start of the
// hide, neither the mask nor anything it shows gets touches or keys, and touches reach what lies
// below at once.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ColorLayer;
} // namespace engine

namespace clinic::studio {

class Popup : public engine::Layer {
public:
    // Touch priority of pop layers (and of the controls they show).
    static constexpr int kTouchPriority = -128;
    // Mask opacity while shown (of 255), and the fade time in seconds.
    static constexpr uint8_t kShownMaskOpacity = 90;
    static constexpr float kFadeDuration = 0.4f;

    // A pop layer of width × height design units, hidden (mask transparent). Autoreleased; null on failure.
    static Popup* create(float width, float height);

    virtual bool initWithWidthAndHeight(float width, float height);
    // Dims: the mask fades to opacity 90 over 0.4 s, or is set there at once.
    virtual void show(bool animated);
    // Undims: the mask fades to 0 over 0.4 s (then, with `remove`, the layer removes itself from
    // its parent), or at once (with `remove`, the layer leaves its parent before this returns).
    // With `remove` the layer and its sub node stop taking input at once.
    virtual void hide(bool animated, bool remove);
    virtual engine::Node* getSubNode() const { return m_subNode; }
    // Replaces the shown node (the old one is removed with cleanup) and centres the new one,
    // added at z 0. The node already shown is left as it is. Null only removes the old one.
    virtual void setSubNode(engine::Node* node);

    engine::ColorLayer* getMaskLayer() const { return m_maskLayer; }
    // Takes the layer off its parent, with cleanup (the end of an animated hide with `remove`).
    void hiddenAnimationDone();

    void registerWithTouchDispatcher() override;
    // Claims every touch; moves, ends and cancels do nothing.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    Popup() = default;
    // Takes the layer and every layer and control under its sub node off touch and key input.
    void stopTakingInput();

    engine::ColorLayer* m_maskLayer = nullptr;   // child, z −999
    engine::Node* m_subNode = nullptr;           // child, z 0
};

} // namespace clinic::studio
