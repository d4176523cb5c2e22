// Touch dispatch: who is asked in which order, who gets the moves and the end, and handlers
// that come and go while a touch is being dispatched.
#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"

#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::Event;
using engine::Touch;
using engine::TouchDispatcher;
using engine::TouchSet;
using engine::Vec2;
using Log = std::vector<std::string>;

// Appends a "name:event" line to a log shared by the handlers of a test, so one list shows both
// who was called and in what order. The claims value is the answer to a press, and with it a test
// decides whether this handler takes the touch.
struct Targeted : engine::TouchHandler {
    Targeted(std::string n, Log* l, bool c) : name(std::move(n)), log(l), claims(c) {}
    bool onTouchBegan(Touch*, Event*) override
    {
        log->push_back(name + ":began");
        // The hook runs after the line is logged and before the answer goes back, so whatever it
        // adds or removes changes the dispatcher in the middle of its walk.
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*, Event*) override
    {
        log->push_back(name + ":moved");
        if (onMoved) onMoved();
    }
    void onTouchEnded(Touch*, Event*) override { log->push_back(name + ":ended"); }
    void onTouchCancelled(Touch*, Event*) override { log->push_back(name + ":cancelled"); }

    std::string name;
    Log* log;
    bool claims;
    // An empty hook is skipped; assigning nullptr between two taps turns a hook off again.
    std::function<void()> onBegan, onMoved;
};

// Gets a whole set of touches per call and logs one line for the set, so the log also shows which
// fingers were left for it.
struct Standard : engine::MultiTouchHandler {
    Standard(std::string n, Log* l) : name(std::move(n)), log(l) {}
    void record(const char* what, const TouchSet& touches)
    {
        std::string ids;
        // The comma goes in front of any id but the first: touches 0 and 1 give "0" and then
        // "0,1", logged as "std:began[0,1]".
        for (const Touch* t : touches) ids += (ids.empty() ? "" : ",") + std::to_string(t->getID());
        log->push_back(name + ":" + what + "[" + ids + "]");
    }
    void onTouchesBegan(const TouchSet& t, Event*) override { record("began", t); }
    void onTouchesMoved(const TouchSet& t, Event*) override { record("moved", t); }
    void onTouchesEnded(const TouchSet& t, Event*) override { record("ended", t); }
    void onTouchesCancelled(const TouchSet& t, Event*) override { record("cancelled", t); }
    std::string name;
    Log* log;
};

// The swallows and claims flags are read for targeted handlers alone; rows for standard ones leave
// them at false.
struct HandlerSpec {
    bool targeted;
    const char* name;
    int priority;
    bool swallows = false;
    bool claims = false;
};

struct OrderCase {
    const char* name;
    std::vector<HandlerSpec> handlers; // in order of registration
    Log expected;                      // for a press, a move and a release of one finger
};

// Lets the test framework print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }

// In the first row "std" has the lowest number, -200, and still comes last, because priorities
// order handlers within their own kind. The targeted three follow as -128, 0, 1, and as none of
// them claims the touch, the move and the release go to "std" alone.
const OrderCase kOrderCases[] = {
    {"targeted before standard, lower priority first",
     {{false, "std", -200}, {true, "tool", 1}, {true, "menu", -128}, {true, "layer", 0}},
     {"menu:began", "layer:began", "tool:began", "std:began[0]", "std:moved[0]", "std:ended[0]"}},
    {"equal priorities: the newest first",
     {{true, "a", -128}, {true, "b", -128}, {true, "c", -128}},
     {"c:began", "b:began", "a:began"}},
    {"a swallowing claim hides the touch from everyone after",
     {{true, "menu", -128, true, true}, {true, "tool", 1, true, true}, {false, "std", 0}},
     {"menu:began", "menu:moved", "menu:ended"}},
    {"a claim without swallowing shares the touch",
     {{true, "tool", 1, false, true}, {true, "later", 2}, {false, "std", 0}},
     {"tool:began", "later:began", "std:began[0]", "tool:moved", "std:moved[0]", "tool:ended", "std:ended[0]"}},
    {"only claimers get moves; the first swallowing claimer stops the rest",
     {{true, "a", 0, false, true}, {true, "b", 1, true, true}, {true, "c", 2, true, true}, {false, "std", 0}},
     {"a:began", "b:began", "a:moved", "b:moved", "a:ended", "b:ended"}},
    {"a handler that says no keeps nothing",
     {{true, "no", -128, true, false}, {false, "std", 0}},
     {"no:began", "std:began[0]", "std:moved[0]", "std:ended[0]"}},
};

class TouchOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TouchOrder, PressMoveRelease)
{
    const OrderCase& c = GetParam();
    Log log;
    TouchDispatcher dispatcher;
    // Handlers are allocated one by one, so the pointers given to the dispatcher stay good when
    // these vectors grow.
    std::vector<std::unique_ptr<Targeted>> targeted;
    std::vector<std::unique_ptr<Standard>> standard;
    for (const HandlerSpec& h : c.handlers) {
        if (h.targeted) {
            targeted.push_back(std::make_unique<Targeted>(h.name, &log, h.claims));
            dispatcher.addTouchHandler(targeted.back().get(), h.priority, h.swallows);
        } else {
            standard.push_back(std::make_unique<Standard>(h.name, &log));
            dispatcher.addMultiTouchHandler(standard.back().get(), h.priority);
        }
    }
    // These calls take no finger id; the standard handlers log the touch as 0.
    dispatcher.touchBegan({10, 10});
    dispatcher.touchMoved({12, 10});
    dispatcher.touchEnded({12, 10});
    EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchOrder, ::testing::ValuesIn(kOrderCases));

class TouchChanges : public ::testing::Test {
protected:
    Log log;
    TouchDispatcher dispatcher;
    // A press and a release without a move: a handler that claims logs began and ended, one that
    // declines logs just began.
    void tap()
    {
        dispatcher.touchBegan({1, 1});
        dispatcher.touchEnded({1, 1});
    }
};

TEST_F(TouchChanges, CancelReachesClaimersLikeAnEnd)
{
    Targeted a("a", &log, true);
    Standard s("std", &log);
    // Without swallowing, the touch also reaches the standard handler, so one cancel is checked on
    // both kinds.
    dispatcher.addTouchHandler(&a, 0, false);
    dispatcher.addMultiTouchHandler(&s, 0);
    dispatcher.touchBegan({1, 1});
    dispatcher.touchCancelled({1, 1});
    EXPECT_EQ(log, (Log{"a:began", "std:began[0]", "a:cancelled", "std:cancelled[0]"}));
}

TEST_F(TouchChanges, HandlerAddedDuringADispatchWaitsForTheNextTouch)
{
    Targeted a("a", &log, false), b("b", &log, false);
    // Priority -1 puts b ahead of a. The first tap must not reach it, and the second must ask it
    // first, which shows that the late arrival was sorted in and not merely appended.
    a.onBegan = [&] { dispatcher.addTouchHandler(&b, -1, false); };
    dispatcher.addTouchHandler(&a, 0, false);
    tap();
    EXPECT_TRUE(dispatcher.isRegistered(&b));
    a.onBegan = nullptr;
    tap();
    EXPECT_EQ(log, (Log{"a:began", "b:began", "a:began"}));
}

TEST_F(TouchChanges, HandlerRemovedDuringADispatchIsNotCalledAgain)
{
    Targeted a("a", &log, false), b("b", &log, true);
    // b comes after a and would claim the touch, so a call to it after the removal would show up
    // as "b:began".
    a.onBegan = [&] { dispatcher.removeDelegate(&b); };
    dispatcher.addTouchHandler(&a, 0, false);
    dispatcher.addTouchHandler(&b, 1, false);
    tap();
    EXPECT_EQ(log, (Log{"a:began"}));
    EXPECT_FALSE(dispatcher.isRegistered(&b));
}

TEST_F(TouchChanges, RemovedAndAddedAgainInOneDispatchStaysRegistered)
{
    Targeted a("a", &log, false);
    a.onBegan = [&] {
        dispatcher.removeDelegate(&a);
        // The removal and the new registration fall in the same walk. The second tap must still
        // reach a, so the earlier removal may not cancel the later add.
        dispatcher.addTouchHandler(&a, 5, false);
    };
    dispatcher.addTouchHandler(&a, 0, false);
    tap();
    a.onBegan = nullptr;
    tap();
    EXPECT_EQ(log, (Log{"a:began", "a:began"}));
}

TEST_F(TouchChanges, ClaimerThatRemovesItselfGetsNothingMore)
{
    Targeted a("a", &log, true);
    // a has claimed the touch by now, yet leaving during the first move also costs it the second
    // move and the release: a claim does not outlive the registration.
    a.onMoved = [&] { dispatcher.removeDelegate(&a); };
    dispatcher.addTouchHandler(&a, 0, true);
    dispatcher.touchBegan({1, 1});
    dispatcher.touchMoved({2, 1});
    dispatcher.touchMoved({3, 1});
    dispatcher.touchEnded({3, 1});
    EXPECT_EQ(log, (Log{"a:began", "a:moved"}));
}

TEST_F(TouchChanges, RegisteringTwiceKeepsOneRegistration)
{
    Targeted a("a", &log, false);
    dispatcher.addTouchHandler(&a, 0, false);
    // A different priority does not make it a second registration: one tap logs one "a:began", not
    // two.
    dispatcher.addTouchHandler(&a, -5, false);
    tap();
    EXPECT_EQ(log, (Log{"a:began"}));
}

// A handler that is a node: the dispatcher keeps it alive while it runs its own callback.
class SelfDroppingNode : public engine::Node, public engine::TouchHandler {
public:
    SelfDroppingNode(TouchDispatcher* d, engine::RefPtr<engine::Node>* owner, Log* log)
        : m_dispatcher(d), m_owner(owner), m_log(log) {}
    ~SelfDroppingNode() override { m_log->push_back("node:dtor"); }
    bool onTouchBegan(Touch*, Event*) override
    {
        // After this line and the next, neither the registration nor the owner holds the node, yet
        // the line after them still reads a member. Without a reference held for the length of the
        // call, that would be a read of freed memory.
        m_dispatcher->removeDelegate(this);
        m_owner->reset(); // the last reference outside the dispatcher
        m_log->push_back("node:began"); // must still be alive here
        return true;
    }

private:
    TouchDispatcher* m_dispatcher;
    // Points at the test's own reference, so that the callback can drop it from inside.
    engine::RefPtr<engine::Node>* m_owner;
    Log* m_log;
};

TEST_F(TouchChanges, NodeHandlerDroppedInItsOwnCallbackLivesUntilTheCallReturns)
{
    engine::RefPtr<engine::Node> owner;
    auto* node = new SelfDroppingNode(&dispatcher, &owner, &log);
    owner = node;
    // Gives up the reference that came with new, leaving owner as the one the callback will drop.
    node->release();
    dispatcher.addTouchHandler(node, 0, true);
    tap();
    // The destructor's line must come after "node:began". There is no ended line, although the
    // node answered true, because it had already left.
    EXPECT_EQ(log, (Log{"node:began", "node:dtor"}));
}

TEST_F(TouchChanges, TouchesAreDroppedWhileDispatchIsOff)
{
    Targeted a("a", &log, true);
    dispatcher.addTouchHandler(&a, 0, true);
    dispatcher.touchBegan({1, 1});
    dispatcher.setDispatchEvents(false);
    dispatcher.touchMoved({2, 1});
    dispatcher.touchEnded({2, 1});
    tap();
    dispatcher.setDispatchEvents(true);
    dispatcher.touchMoved({2, 1}); // the finger is up: nothing to move
    tap();
    // The first "a:began" has no matching end, since the release came while dispatch was off, and
    // the tap made in that time left no line. The last two entries are the final tap.
    EXPECT_EQ(log, (Log{"a:began", "a:began", "a:ended"}));
}

TEST_F(TouchChanges, TwoFingersSplitBetweenAClaimerAndTheRest)
{
    Standard s("std", &log);
    // Claims only the finger on the right half.
    struct RightHalf : Targeted {
        using Targeted::Targeted;
        bool onTouchBegan(Touch* t, Event* e) override
        {
            // Called for its log line; its answer is dropped in favour of the position test below.
            Targeted::onTouchBegan(t, e);
            return t->getLocationInView().x > 100;
        }
    } half("half", &log, true);
    dispatcher.addTouchHandler(&half, 0, true);
    dispatcher.addMultiTouchHandler(&s, 0);
    // Both fingers arrive in one batch, but the claimer is asked about them one at a time, hence
    // two "half:began" lines. It declines x = 10 and swallows x = 150, so the standard handler's
    // set holds finger 0 alone.
    dispatcher.touchesBegan({{0, {10, 10}}, {1, {150, 10}}});
    dispatcher.touchesMoved({{0, {11, 10}}, {1, {151, 10}}});
    dispatcher.touchesEnded({{1, {151, 10}}});
    dispatcher.touchesEnded({{0, {11, 10}}});
    EXPECT_EQ(log, (Log{"half:began", "half:began", "std:began[0]", "half:moved", "std:moved[0]", "half:ended",
                        "std:ended[0]"}));
}

} // namespace

// A letter-boxed window: a finger that lands in a bar reaches no handler, nor do its moves and its
// end; a finger that lands on the game is followed into the bar and out again.
TEST(TouchBars, AFingerThatLandsInABarReachesNothing)
{
    // The runner is shared by the whole process, so it is reset here and again at the end to keep
    // these window sizes out of other tests.
    engine::SceneRunner::resetForTests();
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    runner->setFrameSize(engine::Size(1280, 720)); // the 320 × 480 game 480 pixels wide, bars of 400
    runner->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    TouchDispatcher& dispatcher = *runner->getTouchDispatcher();
    Log log;
    Targeted tool("tool", &log, true);
    Standard layer("layer", &log);
    dispatcher.addTouchHandler(&tool, 1, true);
    dispatcher.addMultiTouchHandler(&layer, 0);
    // The scale is the smaller of 1280 / 320 = 4 and 720 / 480 = 1.5, so the game spans x from 400
    // to 880 and the full height. The points lie one pixel to either side of those edges, and y =
    // 0 and y = 720 count as on the game.
    const struct {
        Vec2 point;
        bool onGame;
    } cases[] = {{{100, 360}, false}, {{1200, 360}, false}, {{399, 10}, false}, {{881, 710}, false},
                 {{401, 360}, true},  {{879, 360}, true},   {{640, 0}, true},   {{640, 720}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view point (" << c.point.x << ", " << c.point.y << ")");
        log.clear();
        dispatcher.touchesBegan({{3, c.point}});
        // The finger moves to the middle of the game even when it landed in a bar, which shows
        // that the landing point decides and not where the finger is now.
        dispatcher.touchesMoved({{3, Vec2(640, 360)}});
        dispatcher.touchesEnded({{3, Vec2(640, 360)}});
        EXPECT_EQ(log, c.onGame ? (Log{"tool:began", "tool:moved", "tool:ended"}) : Log());
    }
    log.clear();
    dispatcher.touchesBegan({{4, Vec2(640, 360)}});
    dispatcher.touchesMoved({{4, Vec2(100, 360)}});
    dispatcher.touchesEnded({{4, Vec2(100, 360)}});
    EXPECT_EQ(log, (Log{"tool:began", "tool:moved", "tool:ended"}));
    // Both handlers are locals while the dispatcher belongs to the runner, so they are taken out
    // before they go out of scope.
    dispatcher.removeAllDelegates();
    engine::SceneRunner::resetForTests();
}
