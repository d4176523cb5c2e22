// The timed actions' values at chosen times, frame by frame with uneven frame times: start values
// read when the action starts, t in [0, 1], the exact end value on the last step.
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/RefPtr.h"

#include "support/ActionStage.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>

namespace {

using engine::Node;
using engine::Vec2;

struct Sample {
    float dt;       // frame time
    float expected; // value after that frame
};

struct ValueCase {
    const char* name;
    std::function<void(Node*)> setup; // the node's state before the action starts
    // A function and not a finished action: the table is built during static initialisation, while
    // the action is made inside the test that runs it, a new one each time.
    std::function<engine::Action*()> make;
    // Used in the failure message only; the value itself comes from read.
    const char* property;
    std::function<float(Node*)> read;
    std::vector<Sample> samples;
};

// gtest would print a case as its bytes, pointers included, and ctest names the tests with what it
// prints: the name keeps those names the same from build to build.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

// For the MoveBy case of 0.5 s, 0.016 s is 0.016 / 0.5 = 0.032 of the way, so x is 100 - 40 *
// 0.032 = 98.72.
float posX(Node* n) { return n->getPositionX(); }
// In the JumpBy case two hops of height 50 share one second, so each lasts 0.5 s. The extra frames
// of 0.384 and 0.25 stop at 0.5 s, where the node is back on the line, and at 0.75 s, the top of
// the second hop. After 0.016 s the hop is 0.032 done and y is 4 * 50 * 0.032 * 0.968.
float posY(Node* n) { return n->getPositionY(); }
float scaleX(Node* n) { return n->getScaleX(); }
// ScaleBy multiplies the starting scale: 0.5 by 3 ends at 1.5, a change of 1. With a duration of
// 0.2 s, 0.116 s is 0.58 of the way, which gives 1.08.
float scaleY(Node* n) { return n->getScaleY(); }
// RotateTo takes the shorter way round. From 350 to 10 it turns by +20 and passes values such as
// 352.32 without wrapping, and from 0 to 270 it turns by -90 through negative angles. The last
// step then sets the requested angle itself, 270 and not -90.
float rotation(Node* n) { return n->getRotation(); }
// Opacity is a whole number, so the expected values are rounded ones. Fading from 255 to 55 gives
// 255 - 200 * 0.016 = 251.8, read as 252, and at 0.116 s 231.8, read as 232. Cutting off the
// fraction would give 251 and 231.
float opacity(Node* n) { return n->getOpacity(); }

void at(Node* n, float x, float y) { n->setPosition(x, y); }

// Frames used throughout: 0.016, then 0.1 (0.116 s in), then 1.0 (past the end of every case).
const std::vector<ValueCase> kCases = {
    {"MoveTo x", [](Node* n) { at(n, 10, 10); }, [] { return engine::MoveTo::create(1, {100, 50}); }, "x", posX,
     {{0.016f, 10 + 90 * 0.016f}, {0.1f, 10 + 90 * 0.116f}, {1.0f, 100}}},
    {"MoveTo y", [](Node* n) { at(n, 10, 10); }, [] { return engine::MoveTo::create(1, {100, 50}); }, "y", posY,
     {{0.016f, 10 + 40 * 0.016f}, {0.1f, 10 + 40 * 0.116f}, {1.0f, 50}}},
    {"MoveBy", [](Node* n) { at(n, 100, 100); }, [] { return engine::MoveBy::create(0.5f, {-40, 20}); }, "x", posX,
     {{0.016f, 100 - 40 * 0.032f}, {0.1f, 100 - 40 * 0.232f}, {1.0f, 60}}},
    {"ScaleTo x", [](Node*) {}, [] { return engine::ScaleTo::create(1, 2, 0.5f); }, "scaleX", scaleX,
     {{0.016f, 1.016f}, {0.1f, 1.116f}, {1.0f, 2}}},
    {"ScaleTo y", [](Node*) {}, [] { return engine::ScaleTo::create(1, 2, 0.5f); }, "scaleY", scaleY,
     {{0.016f, 1 - 0.5f * 0.016f}, {0.1f, 1 - 0.5f * 0.116f}, {1.0f, 0.5f}}},
    {"ScaleBy from 0.5", [](Node* n) { n->setScale(0.5f); }, [] { return engine::ScaleBy::create(0.2f, 3); },
     "scaleY", scaleY, {{0.016f, 0.5f + 1 * 0.08f}, {0.1f, 0.5f + 1 * 0.58f}, {1.0f, 1.5f}}},
    {"RotateBy anticlockwise", [](Node* n) { n->setRotation(30); }, [] { return engine::RotateBy::create(1, -90); },
     "rotation", rotation, {{0.016f, 30 - 90 * 0.016f}, {0.1f, 30 - 90 * 0.116f}, {1.0f, -60}}},
    {"RotateTo across 0", [](Node* n) { n->setRotation(350); }, [] { return engine::RotateTo::create(1, 10); },
     "rotation", rotation, {{0.016f, 350 + 20 * 0.016f}, {0.1f, 350 + 20 * 0.116f}, {1.0f, 10}}},
    {"RotateTo 270 the short way", [](Node*) {}, [] { return engine::RotateTo::create(0.5f, 270); }, "rotation",
     rotation, {{0.016f, -90 * 0.032f}, {0.1f, -90 * 0.232f}, {1.0f, 270}}},
    {"FadeTo rounds", [](Node*) {}, [] { return engine::FadeTo::create(1, 55); }, "opacity", opacity,
     {{0.016f, 252}, {0.1f, 232}, {1.0f, 55}}},
    {"FadeIn from 0", [](Node* n) { n->setOpacity(0); }, [] { return engine::FadeIn::create(0.2f); }, "opacity",
     opacity, {{0.016f, 20}, {0.1f, 148}, {1.0f, 255}}},
    {"FadeOut from 200", [](Node* n) { n->setOpacity(200); }, [] { return engine::FadeOut::create(0.4f); },
     "opacity", opacity, {{0.016f, 192}, {0.1f, 142}, {1.0f, 0}}},
    {"JumpBy 2 hops, x", [](Node*) {}, [] { return engine::JumpBy::create(1, {100, 0}, 50, 2); }, "x", posX,
     {{0.016f, 1.6f}, {0.1f, 11.6f}, {1.0f, 100}}},
    {"JumpBy 2 hops, y", [](Node*) {}, [] { return engine::JumpBy::create(1, {100, 0}, 50, 2); }, "y", posY,
     {{0.016f, 200 * 0.032f * 0.968f}, {0.1f, 200 * 0.232f * 0.768f}, {0.384f, 0}, {0.25f, 50}, {1.0f, 0}}},
    // The title's dip: a jump with a negative height goes below the line.
    {"JumpTo with negative height", [](Node* n) { at(n, 160, 360); },
     [] { return engine::JumpTo::create(0.3f, {160, 384}, -100, 1); }, "y", posY,
     {{0.016f, 360 + 24 * (0.016f / 0.3f) - 400 * (0.016f / 0.3f) * (1 - 0.016f / 0.3f)},
      {0.1f, 360 + 24 * (0.116f / 0.3f) - 400 * (0.116f / 0.3f) * (1 - 0.116f / 0.3f)},
      {1.0f, 384}}},
    {"EaseIn rate 2", [](Node*) {}, [] { return engine::EaseIn::create(engine::MoveTo::create(1, {100, 0}), 2); },
     "x", posX, {{0.016f, 100 * 0.016f * 0.016f}, {0.1f, 100 * 0.116f * 0.116f}, {1.0f, 100}}},
    {"EaseOut rate 2", [](Node*) {}, [] { return engine::EaseOut::create(engine::MoveBy::create(1, {100, 0}), 2); },
     "x", posX, {{0.016f, 100 * std::sqrt(0.016f)}, {0.1f, 100 * std::sqrt(0.116f)}, {1.0f, 100}}},
    {"EaseInOut rate 3", [](Node*) {},
     [] { return engine::EaseInOut::create(engine::MoveBy::create(1, {100, 0}), 3); }, "x", posX,
     {{0.016f, 50 * std::pow(0.032f, 3.f)},
      {0.1f, 50 * std::pow(0.232f, 3.f)},
      {0.5f, 100 - 50 * std::pow(2 - 1.232f, 3.f)},
      {1.0f, 100}}},
};

// Joins the stage fixture with the case parameter, so each table row runs as a test of its own on
// a new stage.
class ActionValues : public actiontest::ActionStage, public testing::WithParamInterface<ValueCase> {};
class ActionTiming : public actiontest::ActionStage {};

TEST_P(ActionValues, FollowTheClock)
{
    const ValueCase& c = GetParam();
    Node* node = addRecorder("n");
    // The starting state has to be in place before the action runs, because the action takes its
    // start values from the node.
    c.setup(node);
    node->runAction(c.make());
    float time = 0;
    // The last frame goes well past the end of the action, so its sample checks that progress
    // stops at 1 and the end value is exact.
    for (const Sample& s : c.samples) {
        frame(s.dt);
        time += s.dt;
        const float actual = c.read(node);
        // The tolerance absorbs float error in the summed frame times. For opacity it amounts to
        // an exact match, since whole numbers differ by at least 1.
        EXPECT_NEAR(actual, s.expected, 1e-3f)
            << c.name << ": " << c.property << " after " << time << " s (frame of " << s.dt << " s): expected "
            << s.expected << ", actual " << actual;
    }
    EXPECT_EQ(node->numberOfRunningActions(), 0u) << c.name << ": still running after its end";
}

INSTANTIATE_TEST_SUITE_P(Cases, ActionValues, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ValueCase>& info) {
                             // gtest accepts only letters, digits and underscores here, and the
                             // names must be unique. "JumpBy 2 hops, x" becomes
                             // "JumpBy_2_hops__x", so two case names that differ in punctuation
                             // alone would clash.
                             std::string name;
                             // The cast below is needed because isalnum is undefined for a
                             // negative char.
                             for (char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Start values are read when the action starts, not when it is made.
TEST_F(ActionTiming, StartValuesAreReadWhenTheActionStarts)
{
    Node* node = addRecorder("n");
    // Both actions are made while the node still has its initial opacity and position; the new
    // values are set afterwards.
    engine::RefPtr<engine::Action> fade = engine::FadeTo::create(1, 0);
    engine::RefPtr<engine::Action> move = engine::MoveTo::create(1, {100, 0});
    node->setOpacity(100);
    node->setPosition(50, 0);
    node->runAction(fade.get());
    node->runAction(move.get());
    // Halfway, opacity is between 100 and 0, so 50, and x is between 50 and 100, so 75. Starting
    // from the node's earlier state would give other numbers.
    frame(0.5f);
    EXPECT_EQ(node->getOpacity(), 50);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);
}

// A 0 s action finishes on its first frame, with the end value.
TEST_F(ActionTiming, ZeroDurationFinishesOnTheFirstFrame)
{
    Node* node = addRecorder("n");
    node->runAction(engine::MoveTo::create(0, {7, 8}));
    node->runAction(engine::FadeTo::create(-1, 9)); // negative durations count as 0
    // Even a frame of no length must complete both actions and take them off the node.
    frame(0);
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(node->getOpacity(), 9);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Relative moves combine with whatever else moves the node; absolute ones end where they say.
TEST_F(ActionTiming, MoveByAddsToOtherMovesMoveToDoesNot)
{
    Node* byNode = addRecorder("by");
    Node* toNode = addRecorder("to");
    byNode->runAction(engine::MoveBy::create(1, {100, 0}));
    toNode->runAction(engine::MoveTo::create(1, {100, 0}));
    frame(0.5f);
    // MoveBy is at (50, 0) here and the drag makes it (50, 30). The second half adds the remaining
    // 50 to that, which ends at (100, 30).
    byNode->setPosition(byNode->getPosition() + Vec2(0, 30)); // a drag meanwhile
    // The same drag on the MoveTo node is lost, because the last step sets the position to the
    // target (100, 0).
    toNode->setPosition(toNode->getPosition() + Vec2(0, 30));
    frame(0.5f);
    EXPECT_EQ(byNode->getPosition(), Vec2(100, 30));
    EXPECT_EQ(toNode->getPosition(), Vec2(100, 0));
}

TEST(Easing, CurvesAtChosenPoints)
{
    // The table lists the rate before t, while the curves take t first; the call in the loop puts
    // them in the right order.
    struct Case {
        const char* name;
        float (*curve)(float, float);
        float rate, t, expected;
    };
    // In is t to the power of the rate: 0.5 cubed is 0.125. Out uses 1 / rate as the power: 0.25
    // to the 1/2 is 0.5, and rate 0.5 squares t. InOut joins two halves at 0.5: at rate 2, t =
    // 0.25 gives 0.5 * 0.5 * 0.5 = 0.125, and t = 0.75 mirrors it as 1 - 0.125 = 0.875.
    const Case cases[] = {
        {"in", engine::easing::in, 2, 0.5f, 0.25f},
        {"in", engine::easing::in, 3, 0.5f, 0.125f},
        {"in", engine::easing::in, 2, 1, 1},
        {"out", engine::easing::out, 2, 0.25f, 0.5f},
        {"out", engine::easing::out, 0.5f, 0.5f, 0.25f},
        {"out", engine::easing::out, 3, 0, 0},
        {"inOut", engine::easing::inOut, 2, 0.25f, 0.125f},
        {"inOut", engine::easing::inOut, 2, 0.5f, 0.5f},
        {"inOut", engine::easing::inOut, 2, 0.75f, 0.875f},
        {"inOut", engine::easing::inOut, 3, 1, 1},
        {"inOut", engine::easing::inOut, 3, 0, 0},
    };
    for (const Case& c : cases) {
        const float actual = c.curve(c.t, c.rate);
        EXPECT_NEAR(actual, c.expected, 1e-6f)
            << c.name << " rate " << c.rate << " at t=" << c.t << ": expected " << c.expected << ", actual " << actual;
    }
    // Compared exactly, since linear has to return t unchanged.
    EXPECT_EQ(engine::easing::linear(0.3f), 0.3f);
}

} // namespace
