// The gesture hint: when a step has waited for the child for kWaitSeconds without progress, a hand
// shows the gesture once (drags from the current tool to where it must go, or taps the button to
// press) and fades; the wait then starts again. Any touch hides it at once.
//
// A scene makes one (engine::make<GestureHint>(); a window-sized layer that a scene layer hands to its
// scene as a content layer at kZOrder, or adds with addToScene) and only
// says what the step wants: setDrag(from, to), setTap(button), or clear() while there is nothing
// to do (an animation runs, a modal picture shows). Each of these, and restartWait(), counts as
// progress and starts the wait again. The wait counts only while no finger is on the screen and no
// parental gate shows.
//
// It watches touches with a targeted handler asked before every other one that claims each touch
// without swallowing it, so it sees every finger go down and up and never takes a touch from a
// tool, a button or a layer.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {
class Sprite;
}

namespace clinic::kit {

class GestureHint : public engine::Layer {
public:
    GestureHint() = default;

    static constexpr float kWaitSeconds = 8;
    // Before everything: a host's exit question (−1024), the parental gate (−512), the game (−128..).
    static constexpr int kTouchPriority = -4096;
    // Over the scene's content, under the parental gate.
    static constexpr int kZOrder = 1 << 19;
    // The point of the hand picture that shows the spot: the tip of its index finger.
    static constexpr float kTipX = 22.0f / 56, kTipY = 1 - 4.0f / 72;

    enum class Kind { None, Drag, Tap };

    // Null when the hand's picture is missing (scenes then go on without hints).
    bool init() override;
    // Adds the hint to the scene `node` is in (or to `node` when it is in none) at kZOrder.
    void addToScene(engine::Node* node);

    // The gesture of the current step: from the point of `from` at `fromFraction` of its content
    // size to that of `to`. The nodes are held until the next setter; their points are taken when
    // the hand shows, so tools that moved are followed. A node that is hidden or off the stage then
    // skips that showing. Null nodes clear.
    void setDrag(engine::Node* from, engine::Node* to, engine::Vec2 fromFraction = {0.5f, 0.5f},
                 engine::Vec2 toFraction = {0.5f, 0.5f});
    void setTap(engine::Node* button, engine::Vec2 fraction = {0.5f, 0.5f});
    void clear();
    // Progress within a step: the wait starts again and the hand hides.
    void restartWait();

    Kind getKind() const { return m_kind; }
    // The node the gesture starts from (the tool, the button), or null.
    engine::Node* getFrom() const { return m_from.node.get(); }
    // The hand is on screen (fading in, moving or fading out).
    bool isShowing() const;
    // Seconds waited so far.
    float getWaited() const { return m_waited; }
    engine::Sprite* getHand() const { return m_hand; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    struct Spot {
        engine::RefPtr<engine::Node> node;
        engine::Vec2 fraction;
    };
    void set(Kind kind, Spot from, Spot to);
    bool pointOf(const Spot& spot, engine::Vec2* world) const;
    void show();
    void hide();
    void shown();
    void fingerUp(const engine::Touch* touch);

    Kind m_kind = Kind::None;
    Spot m_from, m_to;
    engine::Sprite* m_hand = nullptr; // child
    float m_waited = 0;
    std::vector<int> m_fingers; // ids of the touches down
};

} // namespace clinic::kit
