// The parental gate over a scene layer with a button under the card: a grown-up's answer passes at
// once; what children do (random keys, scribbles, one key hammered, both hands, the keyboard's
// number row) passes in none of a hundred showings; wrong answers bring a new question and, three
// in a row, a minute's lock; cancels run nothing; nothing under the gate sees a touch.
#include "game/scenekit/ParentalGate.h"

#include "game/fixtures/SceneFixture.h"

#include "engine/core/SceneRunner.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/scenekit/BackKeyLayer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace clinic::kit;

namespace {

using engine::Vec2;

// A scene layer (Back as every game scene has it) with a button in the middle of the window,
// under where the card shows. Counts the gate's action and the button's presses.
class GatedLayer : public BackKeyLayer {
public:
    bool init() override
    {
        if (!BackKeyLayer::init()) return false;
        engine::MenuItem* item = engine::make<engine::MenuItem>([this](engine::MenuItem* item) { pressed(item); });
        item->setContentSize({320, 480});
        item->setPosition(160, 240);
        engine::Menu* menu = engine::make<engine::Menu>(item);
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
        engine::Scene* scene = engine::make<engine::Scene>();
        m_layer = engine::make<GatedLayer>();
        scene->addChild(m_layer);
        start(scene);
    }
    ParentalGate* ask()
    {
        return ParentalGate::ask(m_layer, [layer = engine::RefPtr(m_layer)] { layer->send(); });
    }

    void wait(float seconds)
    {
        for (float t = 0; t < seconds; t += 0.25f) frame(0.25f);
    }

    void typeOnKeys(ParentalGate* gate, const std::string& digits)
    {
        for (char d : digits) tap(gate->keyCentre(d - '0'));
    }

    // The gate gone from the stage.
    void expectClosed(const char* why)
    {
        frame(0.5f);
        EXPECT_EQ(ParentalGate::shown(), nullptr) << why;
    }

    GatedLayer* m_layer = nullptr;
};

TEST_F(ParentalGateTest, AGrownUpsAnswerPassesInOneGoAndRunsTheActionOnce)
{
    const struct {
        int language;
    } cases[] = {{0}, {1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        m_platform->services.languageNumber = c.language; // the platform's answer words the question
        m_layer->sent = 0;
        ParentalGate* gate = ask();
        ASSERT_NE(gate, nullptr);
        // The question names its answer's digits in words of the game's language.
        const char* const english[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
        const char* const kanji[10] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
        std::string written;
        for (char d : gate->getAnswer()) {
            if (!written.empty()) written += c.language == 1 ? "・" : ", ";
            written += c.language == 1 ? kanji[d - '0'] : english[d - '0'];
        }
        EXPECT_NE(gate->getQuestion().find(written), std::string::npos) << gate->getQuestion();
        EXPECT_EQ(gate->getQuestion().find(gate->getAnswer()), std::string::npos) << "the answer shows in figures";
        typeOnKeys(gate, gate->getAnswer().substr(0, 3));
        EXPECT_EQ(m_layer->sent, 0);
        typeOnKeys(gate, gate->getAnswer().substr(3));
        EXPECT_EQ(m_layer->sent, 1);
        EXPECT_EQ(gate->getResult(), ParentalGate::Result::Passed);
        expectClosed("after a pass");
        wait(ParentalGate::kTimeout);
        EXPECT_EQ(m_layer->sent, 1);
        EXPECT_EQ(m_layer->presses, 0) << "the button under the card saw the keys";
    }
}

// A hundred showings of each thing a child does: none passes. Each showing starts with no wrong
// answers behind it, so the lock does not hide a chance pass.
TEST_F(ParentalGateTest, WhatChildrenDoPassesInNoneOfAHundredShowings)
{
    enum class Play { RandomKeys, Scribble, OneKeyHammered, BothHands, NumberRowTyped, Mashed };
    const struct {
        const char* name;
        Play play;
    } cases[] = {
        {"keys in a random order", Play::RandomKeys},   {"a scribble over the card", Play::Scribble},
        {"one key hammered", Play::OneKeyHammered},     {"fingers of both hands", Play::BothHands},
        {"the number row typed", Play::NumberRowTyped}, {"keys mashed together", Play::Mashed},
    };
    std::minstd_rand child(2027);
    auto anyDigit = [&] { return int(child() % 10); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_layer->sent = 0;
        for (int showing = 0; showing < 100; ++showing) {
            ParentalGate::forgetFailures();
            ParentalGate* gate = ask();
            ASSERT_NE(gate, nullptr);
            const engine::Sprite* card = gate->getCard();
            const Vec2 corner = card->convertToWorldSpace({0, 0});
            const engine::Size size = card->getContentSize();
            auto onCard = [&] { return corner + Vec2(size.width * (child() % 1000) / 1000.0f, size.height * (child() % 1000) / 1000.0f); };
            switch (c.play) {
            case Play::RandomKeys:
                for (int i = 0; i < ParentalGate::kAnswerLength; ++i) tap(gate->keyCentre(anyDigit()));
                break;
            case Play::Scribble:
                for (int stroke = 0; stroke < 6; ++stroke) {
                    press(onCard());
                    for (int m = 0; m < 12; ++m) move(onCard());
                    release(onCard());
                }
                break;
            case Play::OneKeyHammered: {
                const Vec2 at = gate->keyCentre(anyDigit());
                for (int i = 0; i < 2 * ParentalGate::kAnswerLength; ++i) tap(at);
                break;
            }
            case Play::BothHands:
                for (int i = 0; i < 8; ++i) {
                    press(gate->keyCentre(anyDigit()), 0);
                    press(gate->keyCentre(anyDigit()), 1);
                    release({}, 0);
                    release({}, 1);
                }
                break;
            case Play::NumberRowTyped:
                for (char d : std::string("1234567890")) gate->enterDigit(d - '0');
                break;
            case Play::Mashed:
                // A second key down while one is held comes as -1 from the host.
                for (int i = 0; i < 8; ++i) gate->enterDigit(i % 2 ? -1 : anyDigit());
                break;
            }
            EXPECT_NE(gate->getResult(), ParentalGate::Result::Passed) << "showing " << showing;
            gate->cancel();
            frame(0.1f);
        }
        EXPECT_EQ(m_layer->sent, 0);
        EXPECT_EQ(m_layer->presses, 0);
    }
}

TEST_F(ParentalGateTest, AWrongAnswerAsksAgainAndThreeShutTheGateForAMinute)
{
    ParentalGate* gate = ask();
    ASSERT_NE(gate, nullptr);
    auto wrongAnswer = [&] {
        const std::string answer = gate->getAnswer();
        std::string wrong = answer;
        wrong[3] = char('0' + (answer[3] - '0' + 5) % 10);
        typeOnKeys(gate, wrong);
        wait(0.5f); // the card shakes its head
    };
    std::vector<Vec2> keys;
    for (int d = 0; d < 10; ++d) keys.push_back(gate->keyCentre(d));
    wrongAnswer();
    EXPECT_EQ(ParentalGate::shown(), gate) << "a wrong answer closed the card";
    EXPECT_TRUE(gate->getTyped().empty());
    std::vector<Vec2> moved;
    for (int d = 0; d < 10; ++d) moved.push_back(gate->keyCentre(d));
    EXPECT_NE(moved, keys) << "the keys stayed where they were";
    wrongAnswer();
    EXPECT_FALSE(gate->isLocked());
    wrongAnswer();
    ASSERT_TRUE(gate->isLocked());

    // Shut: the keys are gone, the clock shows; the right answer now does nothing, closing and
    // asking again shows the same lock.
    const std::string locked = gate->getAnswer();
    typeOnKeys(gate, locked);
    for (char d : locked) gate->enterDigit(d - '0');
    EXPECT_EQ(m_layer->sent, 0);
    pressBack();
    expectClosed("Back on the lock");
    gate = ask();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isLocked());
    wait(ParentalGate::kLockSeconds - 5);
    EXPECT_TRUE(gate->isLocked());
    EXPECT_EQ(ParentalGate::shown(), gate) << "the timeout closed the shut gate";
    wait(6);
    EXPECT_FALSE(gate->isLocked());
    typeOnKeys(gate, gate->getAnswer());
    EXPECT_EQ(m_layer->sent, 1);
}

// Every way of leaving without an answer: the action never runs, the button underneath never sees
// a touch, the platform is asked nothing.
TEST_F(ParentalGateTest, CancelsCloseWithNothingRun)
{
    enum class Play { TapOutside, Back, Timeout, TypedThenBack };
    const struct {
        const char* name;
        Play play;
    } cases[] = {{"tap outside the card", Play::TapOutside}, {"Back", Play::Back}, {"no key for the timeout", Play::Timeout}, {"three digits, then Back", Play::TypedThenBack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platformCalls().clear();
        engine::RefPtr<ParentalGate> gate(ask());
        ASSERT_NE(gate.get(), nullptr);
        switch (c.play) {
        case Play::TapOutside: tap({5, 5}); break;
        case Play::Back: pressBack(); break;
        case Play::Timeout: wait(ParentalGate::kTimeout + 0.5f); break;
        case Play::TypedThenBack:
            typeOnKeys(gate.get(), gate->getAnswer().substr(0, 3));
            pressBack();
            break;
        }
        EXPECT_EQ(gate->getResult(), ParentalGate::Result::Cancelled);
        expectClosed(c.name);
        EXPECT_EQ(m_layer->sent, 0);
        EXPECT_EQ(m_layer->presses, 0);
        EXPECT_TRUE(platformCalls().empty()) << "Back or a cancel also asked the platform: " << platformCalls().front();
    }
}

// Real hands: a key pressed while another finger is down counts for nothing, a second ask stacks
// no second gate, and the typed answer passes as the tapped one does.
TEST_F(ParentalGateTest, ASecondFingerPressesNoKeyAndTypedDigitsAreJudgedAlike)
{
    ParentalGate* gate = ask();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(ask(), gate) << "a second ask stacked another gate";
    const std::string answer = gate->getAnswer();
    press(gate->getCard()->convertToWorldSpace({130, 240}), 0); // the card's top, on no key
    tap(gate->keyCentre(answer[0] - '0'), 1);
    EXPECT_TRUE(gate->getTyped().empty()) << "a second finger typed";
    release(gate->getCard()->convertToWorldSpace({130, 240}), 0);
    for (char d : answer) gate->enterDigit(d - '0');
    EXPECT_EQ(m_layer->sent, 1);
    expectClosed("after the typed answer");
}

TEST_F(ParentalGateTest, TheSettingTurnsItOffAndMissingPicturesKeepTheWayClosed)
{
    engine::SettingsStore::instance()->setIntegerForKey(ParentalGate::kSettingKey, 0);
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(m_layer->sent, 1);
    EXPECT_EQ(ParentalGate::shown(), nullptr);

    engine::SettingsStore::instance()->setIntegerForKey(ParentalGate::kSettingKey, 1);
    hidePictures({"gate_dot_7.png"});
    EXPECT_EQ(ask(), nullptr);
    EXPECT_EQ(m_layer->sent, 1);
}

} // namespace
