// The engine demo the hosts run when they are not running the game (--demo): a menu, a button,
// a sprite to drag and a label, plus the device inputs, so every play-script command has
// something to act on.
//
// DemoLayer (tags below): "Next" in the menu fades to DemoSecondLayer, whose Back returns;
// the button shows and hides the star; the ball follows the finger, and dropped on the star it
// hides it; a jolt of the device counts up the setting "demo_shakes"; "Photo" writes "demo.png"
// to the writable directory and hands it to the album; Back asks to quit (showExitConfirmDlg),
// Menu shows more apps (showMoreApp). The ball starts at a random place and a label shows the
// clock, so that a seeded run (pinned clock, seeded generator) is seen to repeat exactly.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Control.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class MenuItem;
class Scene;
class Sprite;
} // namespace engine

namespace pocketclinic::host {

class DemoLayer : public engine::Layer {
public:
    DemoLayer() = default;

    enum Tag {
        kTagMenu = 1, kTagButton = 2, kTagBall = 3, kTagStar = 4, kTagLabel = 5, kTagClock = 6,
        kTagNext = 11, kTagPhoto = 12,
    };
    static constexpr const char* kShakeSetting = "demo_shakes";
    static constexpr const char* kPhotoFile = "demo.png";

    // A new scene holding one DemoLayer.
    static engine::Scene* scene();
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onBackKey() override;
    void onMenuKey() override;
    void didAccelerate(const engine::Acceleration& acceleration) override;
    void update(float dt) override;

    void onNext(engine::Ref* sender);
    void onPhoto(engine::Ref* sender);
    void onStarButton(engine::Ref* sender, engine::ControlEvent event);

private:
    engine::MenuItem* menuItem(const char* title, engine::MenuCallback callback);

    engine::Sprite* m_ball = nullptr;     // child
    engine::Sprite* m_star = nullptr;     // child
    bool m_dragging = false;
    bool m_jolted = false;                // the last sample was past the jolt threshold
    engine::Vec2 m_grip;                 // ball position minus finger, while dragging
    long m_clockShown = -1;               // the clock second the clock label shows
};

// The second scene of the demo: a label; Back returns to DemoLayer.
class DemoSecondLayer : public engine::Layer {
public:
    DemoSecondLayer() = default;

    static engine::Scene* scene();
    bool init() override;
    void onBackKey() override;
};

} // namespace pocketclinic::host
