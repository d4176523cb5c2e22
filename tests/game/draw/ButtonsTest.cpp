// The studio's control buttons: menu priority for every way of making one, and the plus button
// that stays disabled (and silent) when its own touch-down disabled it.
#include "tests/game/draw/StudioFixture.h"

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NinePatchSprite.h"
#include "game/draw/MenuButton.h"
#include "game/draw/CellButton.h"

#include <functional>
#include <string>
#include <vector>

using namespace clinic::studio;

using engine::ControlEvent;
using engine::ControlState;
using engine::Vec2;
using clinic::studio::CellButton;

namespace {

// A target for the button's handlers that writes down the events in the order they arrive, so a
// test can compare the whole sequence, including events that must be absent.
class EventLog : public engine::Ref {
public:
    static EventLog* create()
    {
        auto* log = new EventLog();
        log->autorelease();
        return log;
    }
    void down(engine::Ref* sender, ControlEvent)
    {
        lines.push_back("down");
        // Disables the sender from inside its own touch-down, while the finger is still held. The
        // cast relies on the log being attached to controls alone.
        if (disableOnDown) static_cast<engine::Control*>(sender)->setEnabled(false);
    }
    void upInside(engine::Ref*, ControlEvent) { lines.push_back("up-inside"); }
    void upOutside(engine::Ref*, ControlEvent) { lines.push_back("up-outside"); }

    bool disableOnDown = false;
    std::vector<std::string> lines;
};

} // namespace

TEST_F(StudioFixture, MenuButtonsTakeTheMenuPriority)
{
    // Sets the default for new controls to 0, so the -128 expected below has to come from the
    // buttons' own creation and not from a default left by another test.
    engine::Control::setPriorityForNewControls(0);
    // A function rather than one shared sprite, so each button gets a background of its own.
    auto background = [] { return engine::NinePatchSprite::createWithSpriteFrame(solidFrame(8, 8, {255, 255, 255, 255})); };
    struct Case { const char* how; std::function<engine::Button*()> make; };
    const Case cases[] = {
        {"empty", [] { return MenuButton::create(); }},
        {"background", [&] { return MenuButton::create(background()); }},
        {"label and background",
         [&] { return MenuButton::create(engine::Label::create("OK", "ChalkboardSE-Bold", 20), background()); }},
        {"title, font and size", [] { return MenuButton::create("OK", "ChalkboardSE-Bold", 20); }},
        {"plus", [] { return CellButton::create(); }},
    };
    for (const Case& c : cases) {
        engine::Button* button = c.make();
        ASSERT_NE(button, nullptr) << c.how;
        EXPECT_EQ(button->getTouchPriority(), -128) << c.how;
    }
    EXPECT_EQ(MenuButton::create(nullptr), nullptr) << "no background: no button";
}

TEST_F(StudioFixture, PlusButtonDisabledByItsTouchDownStaysSilent)
{
    struct Case {
        const char* name;
        bool disableOnDown;
        Vec2 releaseAt;
        std::vector<std::string> events;
        ControlState stateAfter;
    };
    // The button stands at (160, 240) with a preferred size of 40, so (20, 20) is well outside it.
    // In the last case the release is inside, yet no up event may follow, because the control was
    // disabled in between.
    const Case cases[] = {
        {"plain tap", false, {160, 240}, {"down", "up-inside"}, ControlState::Normal},
        {"released outside", false, {20, 20}, {"down", "up-outside"}, ControlState::Normal},
        {"disabled on touch-down", true, {160, 240}, {"down"}, ControlState::Disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Layer* layer = engine::Layer::create();
        stage()->addChild(layer);
        CellButton* button = CellButton::create();
        button->setPreferredSize(engine::Size(40, 40));
        button->setZoomOnTouchDown(false);
        button->setPosition(160, 240);
        EventLog* log = EventLog::create();
        log->disableOnDown = c.disableOnDown;
        button->addHandler(log, ControlEvent::TouchDown, [log](auto* sender, auto event) { log->down(sender, event); });
        button->addHandler(log, ControlEvent::TouchUpInside,
                           [log](auto* sender, auto event) { log->upInside(sender, event); });
        button->addHandler(log, ControlEvent::TouchUpOutside,
                           [log](auto* sender, auto event) { log->upOutside(sender, event); });
        layer->addChild(button);

        press({160, 240});
        release(c.releaseAt);
        EXPECT_EQ(log->lines, c.events);
        EXPECT_EQ(button->getState(), c.stateAfter);
        // Checked for the disabled case too: a button that missed its release must not stay
        // pressed.
        EXPECT_FALSE(button->isPushed());

        // Enabled again, it takes the next touch: the lifted finger was forgotten.
        button->setEnabled(true);
        log->lines.clear();
        // Without this the third case would disable itself again on the second touch and log
        // "down" alone.
        log->disableOnDown = false;
        tap({160, 240});
        EXPECT_EQ(log->lines, (std::vector<std::string>{"down", "up-inside"}));
        // Takes this case's button off the stage, since the next one stands at the same point and
        // the old one could take its touches.
        layer->removeFromParent();
    }
}
