// Control buttons: the event table, shown state and backgrounds, zoom, priorities, subclasses
// that override the state setters, and handlers that change the button.
#include "engine/ui/Button.h"

#include "support/SceneRunnerFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace {

using engine::Button;
using engine::ControlEvent;
using engine::ControlState;
using engine::NinePatchSprite;
using engine::Vec2;

// Expects a single event, not a mask: a value that matches no case comes back as "?", which then
// shows up in the compared log instead of vanishing.
const char* eventName(ControlEvent e)
{
    switch (e) {
    case ControlEvent::TouchDown: return "down";
    case ControlEvent::DragInside: return "drag-inside";
    case ControlEvent::DragOutside: return "drag-outside";
    case ControlEvent::DragEnter: return "enter";
    case ControlEvent::DragExit: return "exit";
    case ControlEvent::TouchUpInside: return "up-inside";
    case ControlEvent::TouchUpOutside: return "up-outside";
    case ControlEvent::TouchCancel: return "cancel";
    case ControlEvent::ValueChanged: return "value";
    }
    return "?";
}

// Registered in full by button(), so an event the test did not expect also lands in the log and
// breaks the comparison.
constexpr ControlEvent kAllEvents =
    ControlEvent::TouchDown | ControlEvent::DragInside | ControlEvent::DragOutside | ControlEvent::DragEnter |
    ControlEvent::DragExit | ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside | ControlEvent::TouchCancel |
    ControlEvent::ValueChanged;

// Writes what a button sends as text, so that a test can compare a whole touch sequence, including
// its order, with one list. It is created with new, and whoever creates it gives it up with
// release(). The log is borrowed and must outlive it.
struct Recorder : engine::Ref {
    explicit Recorder(std::vector<std::string>* log, std::string name = "") : m_log(log), m_name(std::move(name)) {}
    void onEvent(engine::Ref* sender, ControlEvent event)
    {
        // Logged before any removal, so the event that triggers the removal is still recorded.
        m_log->push_back(m_name + eventName(event));
        // The cast is unchecked, so the sender has to be a node; here the senders are buttons.
        // Equality rather than a bit test means m_removeOn holds one event, not a mask.
        if (m_removeOn == event) static_cast<engine::Node*>(sender)->removeFromParent();
    }
    std::vector<std::string>* m_log;
    std::string m_name;
    // Zero stands for "remove on nothing", so a plain recorder leaves the button on the stage
    // throughout.
    ControlEvent m_removeOn = static_cast<ControlEvent>(0);
};

// A competing touch handler that claims each touch it is offered, wherever it lies. Its log entry
// therefore shows that the touch got past the button.
struct Tool : engine::TouchHandler {
    explicit Tool(std::vector<std::string>* log) : m_log(log) {}
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        m_log->push_back("tool:began");
        return true;
    }
    std::vector<std::string>* m_log;
};

// The studio's top-bar button: touching it never shows the highlighted look.
class NeverHighlightedButton : public Button {
public:
    void setSelected(bool selected) override
    {
        // The look is set here from the selection alone, so calling this setter again also
        // replaces a highlighted state with Selected or Normal.
        setState(selected ? ControlState::Selected : ControlState::Normal);
        Button::setSelected(selected);
    }
    // Lets the base class do its work and then reapplies the selection through setSelected(),
    // which overwrites the highlighted state. With a selected button, a press ends in Selected;
    // with an unselected one, in Normal.
    void setHighlighted(bool highlighted) override
    {
        Button::setHighlighted(highlighted);
        setSelected(isSelected());
    }
};

// Gives each test a running scene, an empty log and a recorder that writes to it. The button()
// helper ties them together, so a test only has to send touches and compare m_log.
class ButtonTest : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        m_scene = runScene(engine::make<engine::Scene>());
        // This reference belongs to the fixture and is given up in TearDown().
        m_recorder = new Recorder(&m_log);
    }
    void TearDown() override
    {
        SceneRunnerFixture::TearDown();
        // The handlers capture the recorder as a raw pointer, so its reference is dropped only
        // after the base fixture has torn down.
        m_recorder->release();
        // The default priority is static and would carry over into later tests; TouchPriorities
        // changes it to -128.
        engine::Control::setPriorityForNewControls(0);
    }

    // A 60 × 30 button centred at (160, 240), every event recorded.
    Button* button(Button* b = nullptr, Recorder* recorder = nullptr)
    {
        if (!b) b = engine::make<Button>(engine::make<NinePatchSprite>());
        // Size and position together cover x from 130 to 190 and y from 225 to 255, the range the
        // touch points in the tests rely on.
        b->setPreferredSize({60, 30});
        b->setPosition(160, 240);
        Recorder* r = recorder ? recorder : m_recorder;
        // The recorder is passed twice: as the target, by which removeHandlers() can find the
        // registration, and inside the lambda, which makes the actual call.
        b->addHandler(r, kAllEvents, [r](auto* sender, auto event) { r->onEvent(sender, event); });
        m_scene->addChild(b);
        return b;
    }

    engine::Scene* m_scene = nullptr;
    std::vector<std::string> m_log;
    Recorder* m_recorder = nullptr;
};

TEST_F(ButtonTest, EventTable)
{
    enum Op { Press, Move, Release, Cancel };
    struct Step {
        Op op;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
        // An optional last change to the button before the touches. A plain function pointer is
        // enough because the lambdas in the table capture nothing.
        void (*prepare)(Button*) = nullptr;
    };
    // The corner point lies one unit inside the button's right and top edges (190, 255), while out
    // is far from it on both axes.
    const Vec2 in{160, 240}, in2{180, 245}, out{300, 400}, corner{189, 254};
    // Crossing the edge sends two events for one move: the first move out gives "exit" and
    // "drag-outside", a second one only "drag-outside". A release outside with no move before it
    // gives no "exit". A touch that begins outside stays silent even when it later moves in,
    // because the button never claimed it.
    const Case cases[] = {
        {"tap", {{Press, in}, {Release, in}}, {"down", "up-inside"}},
        {"tap near the corner", {{Press, corner}, {Release, corner}}, {"down", "up-inside"}},
        {"drag inside", {{Press, in}, {Move, in2}, {Release, in2}}, {"down", "drag-inside", "up-inside"}},
        {"drag out and up outside",
         {{Press, in}, {Move, out}, {Move, out}, {Release, out}},
         {"down", "exit", "drag-outside", "drag-outside", "up-outside"}},
        {"up outside without a move", {{Press, in}, {Release, out}}, {"down", "up-outside"}},
        {"out and back in",
         {{Press, in}, {Move, out}, {Move, in}, {Release, in}},
         {"down", "exit", "drag-outside", "enter", "drag-inside", "up-inside"}},
        {"down outside", {{Press, out}, {Move, in}, {Release, in}}, {}},
        {"cancelled", {{Press, in}, {Cancel, in}}, {"down", "cancel"}},
        {"disabled", {{Press, in}, {Release, in}}, {}, [](Button* b) { b->setEnabled(false); }},
        {"hidden", {{Press, in}, {Release, in}}, {}, [](Button* b) { b->setVisible(false); }},
        {"hidden parent", {{Press, in}, {Release, in}}, {},
         [](Button* b) { b->getParent()->setVisible(false); }},
        {"zoom off", {{Press, in}, {Release, in}}, {"down", "up-inside"},
         [](Button* b) { b->setZoomOnTouchDown(false); }},
    };
    for (const Case& c : cases) {
        m_log.clear();
        Button* b = button();
        if (c.prepare) c.prepare(b);
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Press: press(s.at); break;
            case Move: move(s.at); break;
            case Release: release(s.at); break;
            case Cancel: cancel(s.at); break;
            }
        }
        EXPECT_EQ(m_log, c.expected) << c.name;
        // However the touch ended, or if it was never accepted, the button must be back at rest:
        // not highlighted, not pushed and at its own scale.
        EXPECT_FALSE(b->isHighlighted()) << c.name;
        EXPECT_FALSE(b->isPushed()) << c.name;
        EXPECT_FLOAT_EQ(b->getScale(), 1.0f) << c.name;
        // The "hidden parent" case hides the scene shared by all cases; left hidden, it would keep
        // the following buttons from getting touches.
        m_scene->setVisible(true);
        // Each case builds its own button at the same place, so the old one has to go before it
        // can take the next case's touches.
        b->removeFromParent();
        step();
    }
}

TEST_F(ButtonTest, HighlightAndZoomFollowTheFinger)
{
    Button* b = button();
    press({160, 240});
    EXPECT_TRUE(b->isHighlighted());
    EXPECT_EQ(b->getState(), ControlState::Highlighted);
    EXPECT_FLOAT_EQ(b->getScale(), Button::kZoomScale);
    move({300, 400});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    // The finger was never lifted, so coming back over the button zooms it again without a new
    // press.
    move({160, 240});
    EXPECT_FLOAT_EQ(b->getScale(), Button::kZoomScale);
    release({160, 240});
    EXPECT_EQ(b->getState(), ControlState::Normal);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);

    // A button scaled by its owner zooms from that scale and comes back to it.
    b->setScale(0.5f);
    press({160, 240});
    // The zoom multiplies the scale found at the press: 0.5 × 1.1 = 0.55. Setting the zoom scale
    // outright would make the button jump to more than twice its size.
    EXPECT_FLOAT_EQ(b->getScale(), 0.55f);
    release({160, 240});
    EXPECT_FLOAT_EQ(b->getScale(), 0.5f);
}

TEST_F(ButtonTest, BackgroundsByStateFallBackToNormal)
{
    NinePatchSprite* normal = engine::make<NinePatchSprite>();
    NinePatchSprite* selected = engine::make<NinePatchSprite>();
    NinePatchSprite* disabled = engine::make<NinePatchSprite>();
    Button* b = button(engine::make<Button>(normal));
    b->setBackgroundSpriteForState(selected, ControlState::Selected);
    b->setBackgroundSpriteForState(disabled, ControlState::Disabled);

    struct Case {
        const char* name;
        bool enabled, selected, highlighted;
        ControlState state;
        // A state without its own background falls back to the normal one, not to that of another
        // active flag: selected and highlighted together show normal, not selected.
        NinePatchSprite* shown;
    } cases[] = {
        {"normal", true, false, false, ControlState::Normal, normal},
        {"selected", true, true, false, ControlState::Selected, selected},
        {"highlighted (no own background)", true, false, true, ControlState::Highlighted, normal},
        {"highlighted beats selected", true, true, true, ControlState::Highlighted, normal},
        {"disabled beats everything", false, true, true, ControlState::Disabled, disabled},
        {"disabled", false, false, false, ControlState::Disabled, disabled},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind, since all cases share one button.
        b->setEnabled(true);
        b->setHighlighted(false);
        b->setSelected(false);
        b->setSelected(c.selected);
        b->setHighlighted(c.highlighted);
        // Applied last, so the disabled cases check that disabling overrides flags that are
        // already set.
        b->setEnabled(c.enabled);
        EXPECT_EQ(b->getState(), c.state) << c.name;
        EXPECT_EQ(b->getBackgroundSprite(), c.shown) << c.name;
        // Exactly one background may be visible; a forgotten one would be drawn together with the
        // right one.
        for (NinePatchSprite* s : {normal, selected, disabled})
            EXPECT_EQ(s->isVisible(), s == c.shown) << c.name;
    }
    // Every background takes the button's size.
    EXPECT_EQ(b->getContentSize(), engine::Size(60, 30));
    EXPECT_EQ(disabled->getContentSize(), engine::Size(60, 30));
    // The middle of the 60 × 30 button, so the background is centred in it.
    EXPECT_EQ(disabled->getPosition(), Vec2(30, 15));
}

TEST_F(ButtonTest, OverriddenStateSettersAreUsedByTouches)
{
    // The cast holds because button() returns the same pointer it was given.
    auto* b = static_cast<NeverHighlightedButton*>(button(engine::make<NeverHighlightedButton>()));
    b->setSelected(true);
    EXPECT_EQ(b->getState(), ControlState::Selected);
    // The touch has to go through the virtual setHighlighted(); a direct change of the state
    // inside Button would show up here as Highlighted.
    press({160, 240});
    EXPECT_EQ(b->getState(), ControlState::Selected);
    release({160, 240});
    EXPECT_EQ(b->getState(), ControlState::Selected);

    b->setSelected(false);
    press({160, 240});
    EXPECT_EQ(b->getState(), ControlState::Normal);
    release({160, 240});
    EXPECT_EQ(b->getState(), ControlState::Normal);
    // Only the look is suppressed; the events are sent as for an ordinary button.
    EXPECT_EQ(m_log, (std::vector<std::string>{"down", "up-inside", "down", "up-inside"}));
}

TEST_F(ButtonTest, TouchPriorities)
{
    Tool tool(&m_log);
    // Priority 1 lies between the two values the button gets below, -128 and 5. Lower numbers are
    // asked first.
    runner()->getTouchDispatcher()->addTouchHandler(&tool, 1, true);

    // Above a tool: the button swallows what it claims.
    Button* b = button();
    b->setTouchPriority(-128);
    tap({160, 240});
    // This point is outside the button, so the button declines it and the tool gets its turn.
    tap({20, 20});
    EXPECT_EQ(m_log, (std::vector<std::string>{"down", "up-inside", "tool:began"}));

    // Below the tool (a priority after it): the tool takes the touch first.
    m_log.clear();
    b->setTouchPriority(5);
    tap({160, 240});
    EXPECT_EQ(m_log, (std::vector<std::string>{"tool:began"}));
    b->removeFromParent();

    // Two buttons at one place and one priority: the later registered is asked first.
    m_log.clear();
    Recorder* second = new Recorder(&m_log, "second:");
    // Has to come before the buttons are made, because button() sets no priority of its own and
    // they take this default.
    engine::Control::setPriorityForNewControls(-128);
    Button* first = button();
    Button* later = button(nullptr, second);
    EXPECT_EQ(first->getTouchPriority(), -128);
    EXPECT_EQ(later->getTouchPriority(), -128);
    tap({160, 240});
    // The later button claims the touch, so neither the first button nor the tool at priority 1
    // logs anything.
    EXPECT_EQ(m_log, (std::vector<std::string>{"second:down", "second:up-inside"}));
    second->release();
    // The tool lives on the stack and the dispatcher was given its address, so it must be taken
    // out before the test returns.
    runner()->getTouchDispatcher()->removeDelegate(&tool);
}

TEST_F(ButtonTest, HandlersMayRemoveTheButtonOrTheirTargets)
{
    // Removed on the first of two sends of one move (exit, then drag-outside).
    engine::RefPtr<Button> b(button());
    // The RefPtr above keeps the button alive once the scene has let go of it, so it can be
    // examined and added again.
    m_recorder->m_removeOn = ControlEvent::DragExit;
    press({160, 240});
    move({300, 400});
    release({300, 400});
    step();
    // Without the removal the log would go on with "drag-outside" and "up-outside". Leaving the
    // stage ends both the send in progress and the touch itself.
    EXPECT_EQ(m_log, (std::vector<std::string>{"down", "exit"}));
    // Back on the stage it starts afresh.
    m_log.clear();
    m_recorder->m_removeOn = static_cast<ControlEvent>(0);
    EXPECT_FALSE(b->isPushed());
    m_scene->addChild(b.get());
    tap({160, 240});
    // The handlers outlast the removal: nothing was registered again, yet the tap is recorded.
    EXPECT_EQ(m_log, (std::vector<std::string>{"down", "up-inside"}));
    b->removeFromParent();

    // A handler that removes the other target stops it from being called in the same send.
    m_log.clear();
    struct Remover : engine::Ref {
        Button* button = nullptr;
        Recorder* victim = nullptr;
        void onDown(engine::Ref*, ControlEvent)
        {
            // Runs in the middle of the button's own TouchDown send, so the handler list changes
            // while it is being worked through.
            button->removeHandlers(victim, ControlEvent::TouchDown);
        }
    };
    auto* remover = new Remover();
    m_recorder->m_removeOn = static_cast<ControlEvent>(0);
    // Built by hand because button() would register the recorder first, and it would then log
    // "down" before the remover had run.
    Button* c = engine::make<Button>(engine::make<NinePatchSprite>());
    c->setPreferredSize({60, 30});
    c->setPosition(160, 240);
    remover->button = c;
    remover->victim = m_recorder;
    c->addHandler(remover, ControlEvent::TouchDown,
                  [remover](auto* sender, auto event) { remover->onDown(sender, event); });
    // Only the TouchDown part of this registration is removed; its TouchUpInside part must
    // survive, which is the single entry expected in the log.
    c->addHandler(m_recorder, ControlEvent::TouchDown | ControlEvent::TouchUpInside,
                  [r = m_recorder](auto* sender, auto event) { r->onEvent(sender, event); });
    // A second registration of the same target, so that the removal has to reach more than the
    // first match.
    c->addHandler(m_recorder, ControlEvent::TouchDown,
                  [r = m_recorder](auto* sender, auto event) { r->onEvent(sender, event); });
    m_scene->addChild(c);
    tap({160, 240});
    EXPECT_EQ(m_log, (std::vector<std::string>{"up-inside"}));
    remover->release();
}

TEST_F(ButtonTest, TitleAndPreferredSize)
{
    Button* b = engine::make<Button>("Play", "ChalkboardSE-Bold", 20);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(b->getTitleLabel(), nullptr);
    // Measured rather than written as numbers, since the size of the text depends on the font.
    const engine::Size title = b->getTitleLabel()->getContentSize();
    // The title gets a margin of 24 in width and 4 in height, both sides together.
    EXPECT_EQ(b->getContentSize(), engine::Size(title.width + 24, title.height + 4));
    b->setPreferredSize({200, 10});   // wider than the title, lower than it
    // The preferred size works as a minimum on each axis: 200 wins over the title's width, while
    // 10 loses to the title's height plus 4.
    EXPECT_EQ(b->getContentSize(), engine::Size(200, title.height + 4));
    EXPECT_EQ(b->getTitleLabel()->getPosition(), Vec2(100, (title.height + 4) / 2));

    b->setTitleForState("Stop", ControlState::Highlighted);
    b->setTitleColorForState({255, 0, 0}, ControlState::Highlighted);
    b->setHighlighted(true);
    EXPECT_EQ(b->getTitleLabel()->getString(), "Stop");
    EXPECT_EQ(b->getTitleLabel()->getColor(), (engine::Rgb{255, 0, 0}));
    b->setHighlighted(false);
    EXPECT_EQ(b->getTitleLabel()->getString(), "Play");
    // No title was set for Disabled, so the lookup falls back to the normal one.
    EXPECT_EQ(b->getTitleForState(ControlState::Disabled), "Play");

    // Without a title or preferred size, the normal background's picture size.
    Button* empty = engine::make<Button>();
    EXPECT_EQ(empty->getContentSize(), engine::Size());
}

} // namespace
