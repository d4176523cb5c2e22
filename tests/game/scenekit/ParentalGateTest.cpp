// The parental gate over a scene layer with a button under the card: which strokes pass, fail or
// cancel it, that the action runs exactly once and only on a pass, that a second finger and Back
// are handled, and that nothing under the gate sees a touch.
#include "game/scenekit/ParentalGate.h"

#include "game/fixtures/SceneFixture.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/scenekit/BackKeyLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace clinic::kit;

namespace {

using engine::Vec2;

// A scene layer (Back as every game scene has it) with a button in the middle of the window,
// under where the card shows. Counts the gate's action and the button's presses.
class GatedLayer : public BackKeyLayer {
public:
    static GatedLayer* create()
    {
        auto* layer = new GatedLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool init() override
    {
        if (!BackKeyLayer::init()) return false;
        engine::MenuItem* item = engine::MenuItem::create(this, menu_selector(GatedLayer::pressed));
        item->setContentSize({320, 480});
        item->setPosition(160, 240);
        engine::Menu* menu = engine::Menu::createWithItem(item);
        menu->setPosition(0, 0);
        addChild(menu);
        return true;
    }
    void pressed(engine::Ref*) { ++presses; }
    void send() { ++sent; }
    int presses = 0;
    int sent = 0;
};

class ParentalGateTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        engine::Scene* scene = engine::Scene::create();
        m_layer = GatedLayer::create();
        scene->addChild(m_layer);
        start(scene);
    }

    ParentalGate* ask() { return ParentalGate::ask(m_layer, m_layer, callfunc_selector(GatedLayer::send)); }

    // One finger (id `id`) from dot to dot, in `steps` moves between each two.
    void stroke(ParentalGate* gate, const std::vector<int>& dots, bool lift = true, int id = 0, int steps = 4)
    {
        Vec2 at = gate->dotCentre(dots.front());
        press(at, id);
        for (size_t i = 1; i < dots.size(); ++i) {
            const Vec2 to = gate->dotCentre(dots[i]);
            for (int s = 1; s <= steps; ++s) move(at + (to - at) * (static_cast<float>(s) / steps), id);
            at = to;
        }
        if (lift) release(at, id);
    }

    // The gate gone from the stage (a failure takes a short shake first).
    void expectClosed(const char* why)
    {
        frame(0.5f);
        EXPECT_EQ(ParentalGate::shown(), nullptr) << why;
    }

    GatedLayer* m_layer = nullptr;
};

TEST_F(ParentalGateTest, OneStrokeThroughTheDotsInTurnPassesAndRunsTheActionOnce)
{
    ParentalGate* gate = ask();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(ParentalGate::shown(), gate);
    EXPECT_EQ(m_layer->sent, 0);
    stroke(gate, {1, 2, 3});
    EXPECT_EQ(m_layer->sent, 1);
    expectClosed("after a pass");
    EXPECT_EQ(m_layer->presses, 0) << "the button under the card saw the stroke";
    frame(ParentalGate::kTimeout);
    EXPECT_EQ(m_layer->sent, 1);
}

// Every way of not passing: the action never runs, the gate goes, the button underneath never
// sees a touch.
TEST_F(ParentalGateTest, StrokesThatDoNotPassAndCancelsCloseWithNothingRun)
{
    enum class Play { StartsOnTwo, OneThenThree, LiftedOnTwo, TapOutside, Back, Timeout, CancelledOnTwo, DigitsOneThree };
    const struct {
        const char* name;
        Play play;
        ParentalGate::Result result;
    } cases[] = {
        {"starts on 2", Play::StartsOnTwo, ParentalGate::Result::Failed},
        {"1 then 3", Play::OneThenThree, ParentalGate::Result::Failed},
        {"lifted on 2", Play::LiftedOnTwo, ParentalGate::Result::Failed},
        {"tap outside the card", Play::TapOutside, ParentalGate::Result::Cancelled},
        {"Back", Play::Back, ParentalGate::Result::Cancelled},
        {"timeout", Play::Timeout, ParentalGate::Result::Cancelled},
        {"finger cancelled on 2", Play::CancelledOnTwo, ParentalGate::Result::Failed},
        {"digits 1 then 3", Play::DigitsOneThree, ParentalGate::Result::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platformCalls().clear();
        m_layer->sent = m_layer->presses = 0;
        engine::RefPtr<ParentalGate> gate(ask());
        ASSERT_NE(gate.get(), nullptr);
        switch (c.play) {
        case Play::StartsOnTwo: stroke(gate.get(), {2, 3}); break;
        case Play::OneThenThree: stroke(gate.get(), {1, 3}); break;
        case Play::LiftedOnTwo: stroke(gate.get(), {1, 2}); break;
        case Play::TapOutside: tap({5, 5}); break;
        case Play::Back: pressBack(); break;
        case Play::Timeout: frame(ParentalGate::kTimeout + 0.1f); break;
        case Play::DigitsOneThree:
            gate->enterDigit(1);
            gate->enterDigit(3);
            break;
        case Play::CancelledOnTwo:
            stroke(gate.get(), {1, 2}, false);
            director()->getTouchDispatcher()->touchesCancelled({{0, director()->convertToUI(gate->dotCentre(2))}});
            break;
        }
        EXPECT_EQ(gate->getResult(), c.result);
        expectClosed(c.name);
        EXPECT_EQ(m_layer->sent, 0);
        EXPECT_EQ(m_layer->presses, 0);
        EXPECT_TRUE(platformCalls().empty()) << "Back or a cancel also asked the platform: " << platformCalls().front();
    }
}

TEST_F(ParentalGateTest, TheDigitsOneTwoThreeTypedInTurnPassAsTheStrokeDoes)
{
    ParentalGate* gate = ask();
    ASSERT_NE(gate, nullptr);
    gate->enterDigit(1);
    gate->enterDigit(2);
    EXPECT_EQ(m_layer->sent, 0);
    gate->enterDigit(3);
    EXPECT_EQ(m_layer->sent, 1);
    expectClosed("after the digits");
}

TEST_F(ParentalGateTest, ATouchOnTheCardAwayFromTheDotsChangesNothing)
{
    ParentalGate* gate = ask();
    ASSERT_NE(gate, nullptr);
    const Vec2 card = gate->getCard()->getParent()->convertToWorldSpace(gate->getCard()->getPosition());
    tap(card + Vec2(0, -110)); // the card's lower edge, between the dots
    EXPECT_EQ(ParentalGate::shown(), gate);
    EXPECT_EQ(gate->getResult(), ParentalGate::Result::Open);
    stroke(gate, {1, 2, 3});
    EXPECT_EQ(m_layer->sent, 1);
}

// Real hands: the finger on the dots is followed; another finger on a dot out of turn, outside the
// card, or lifted again changes nothing; a second gate is never stacked.
TEST_F(ParentalGateTest, OnlyTheFirstFingerOnTheCardIsFollowed)
{
    ParentalGate* gate = ask();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(ask(), gate) << "a second ask stacked another gate";
    stroke(gate, {1}, false, 0);
    press(gate->dotCentre(3), 1);
    move(gate->dotCentre(2), 1);
    release(gate->dotCentre(2), 1);
    tap({5, 5}, 2);
    EXPECT_EQ(gate->getResult(), ParentalGate::Result::Open);
    EXPECT_EQ(gate->getReached(), 1);
    const Vec2 one = gate->dotCentre(1), two = gate->dotCentre(2), three = gate->dotCentre(3);
    for (int s = 1; s <= 4; ++s) move(one + (two - one) * (s / 4.0f), 0);
    for (int s = 1; s <= 4; ++s) move(two + (three - two) * (s / 4.0f), 0);
    EXPECT_EQ(m_layer->sent, 1);
    release(three, 0);
    expectClosed("after a pass");
    EXPECT_EQ(m_layer->sent, 1);
    EXPECT_EQ(m_layer->presses, 0);
}

TEST_F(ParentalGateTest, TheDotsLieInAnotherOrderAcrossShowings)
{
    std::vector<std::vector<float>> layouts;
    for (int i = 0; i < 6; ++i) {
        engine::RefPtr<ParentalGate> gate(ask());
        ASSERT_NE(gate.get(), nullptr);
        std::vector<float> layout;
        for (int d = 1; d <= 3; ++d) {
            layout.push_back(gate->dotCentre(d).x);
            layout.push_back(gate->dotCentre(d).y);
        }
        layouts.push_back(layout);
        gate->cancel();
        frame(0.1f);
    }
    std::sort(layouts.begin(), layouts.end());
    EXPECT_GT(std::unique(layouts.begin(), layouts.end()) - layouts.begin(), 1) << "the same layout every time";
}

TEST_F(ParentalGateTest, TheSettingTurnsItOffAndMissingPicturesKeepTheWayClosed)
{
    engine::SettingsStore::getInstance()->setIntegerForKey(ParentalGate::kSettingKey, 0);
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(m_layer->sent, 1);
    EXPECT_EQ(ParentalGate::shown(), nullptr);

    engine::SettingsStore::getInstance()->setIntegerForKey(ParentalGate::kSettingKey, 1);
    hidePictures({"gate_dot_2.png"});
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(m_layer->sent, 1);
}

} // namespace
