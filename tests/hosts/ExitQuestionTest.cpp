// The drawn exit question: answers by finger and by key, the touches it keeps from the game, and
// the presenter keeping it over a scene that replaces the one it was shown on.
#include "hosts/common/ExitQuestion.h"
#include "hosts/common/ExitQuestionPresenter.h"

#include "game/scenekit/ParentalGate.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/Touch.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/GLContext.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/HeadlessGLContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/SceneRunnerFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace clinic::kit;

using pocketclinic::host::ExitQuestion;
using pocketclinic::host::ExitQuestionPresenter;
using Answer = ExitQuestion::Answer;
using Key = ExitQuestion::Key;

namespace {

// Counts the touches that reach the game under the question.
class GameLayer : public engine::Layer {
public:
    static GameLayer* create()
    {
        GameLayer* layer = engine::make<GameLayer>();
        layer->setTouchMode(engine::TouchMode::OneByOne);
        layer->setTouchPriority(-128);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        ++touches;
        return true;
    }
    int touches = 0;
};

class ExitQuestionTest : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        m_context = engine::HeadlessGLContext::create(640, 960);
        if (!m_context) GTEST_SKIP() << "no headless GL ES 2.0 context";
        engine::GLContext::setCurrent(m_context.get());
        engine::FilePaths::instance()->setSearchPaths({POCKET_ASSETS_DIR});
        m_scene = engine::make<engine::Scene>();
        m_game = GameLayer::create();
        m_scene->addChild(m_game);
        runScene(m_scene);
    }
    void TearDown() override
    {
        m_presenter.reset();
        SceneRunnerFixture::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::FilePaths::instance()->reset();
        engine::GLContext::setCurrent(nullptr);
        m_context.reset();
    }

    // Shows the question through the presenter, as the desktop does after Back.
    ExitQuestion* show()
    {
        m_presenter = std::make_unique<ExitQuestionPresenter>();
        m_presenter->request();
        EXPECT_EQ(m_presenter->update(), Answer::None);
        return m_presenter->question();
    }

    std::unique_ptr<engine::HeadlessGLContext> m_context;
    std::unique_ptr<ExitQuestionPresenter> m_presenter;
    engine::Scene* m_scene = nullptr;   // the running scene, held by the scene runner
    GameLayer* m_game = nullptr;        // its child
};

TEST_F(ExitQuestionTest, AFingerAnswersWithTheButtonItPressedAndLiftedOn)
{
    struct Case {
        const char* name;
        bool onKeep;          // press on keep playing (else on leave)
        bool slideOff;        // slide off the button before lifting
        Answer expected;
    } cases[] = {
        {"tap keep playing", true, false, Answer::KeepPlaying},
        {"tap leave", false, false, Answer::Leave},
        {"press leave, slide off, lift", false, true, Answer::None},
        {"press keep playing, slide off, lift", true, true, Answer::None},
    };
    for (const Case& c : cases) {
        ExitQuestion* question = show();
        ASSERT_NE(question, nullptr) << c.name;
        const engine::Vec2 button = c.onKeep ? question->keepCentre() : question->leaveCentre();
        press(button);
        if (c.slideOff) move(button + engine::Vec2(0, 120));
        release(c.slideOff ? button + engine::Vec2(0, 120) : button);
        EXPECT_EQ(question->getAnswer(), c.expected) << c.name;
        m_presenter.reset();
    }
    EXPECT_EQ(m_game->touches, 0) << "a touch on the question reached the game";
}

TEST_F(ExitQuestionTest, OnlyTheFingerThatPressedAButtonAnswers)
{
    ExitQuestion* question = show();
    ASSERT_NE(question, nullptr);
    press(question->keepCentre(), 1);
    press(question->leaveCentre(), 2);   // a second finger on the other button
    release(question->leaveCentre(), 2);
    EXPECT_EQ(question->getAnswer(), Answer::None) << "the second finger answered";
    release(question->keepCentre(), 1);
    EXPECT_EQ(question->getAnswer(), Answer::KeepPlaying);
    // Touches beside the buttons are kept from the game as well.
    tap({5, 5});
    EXPECT_EQ(m_game->touches, 0);
}

TEST_F(ExitQuestionTest, KeysMoveTheChoiceAndConfirmIt)
{
    struct Case {
        const char* name;
        std::vector<Key> keys;
        Answer expected;
    } cases[] = {
        {"Enter", {Key::Confirm}, Answer::KeepPlaying},   // keep playing is chosen first
        {"Right, Enter", {Key::Next, Key::Confirm}, Answer::Leave},
        {"Right, Left, Enter", {Key::Next, Key::Previous, Key::Confirm}, Answer::KeepPlaying},
        {"Back", {Key::Back}, Answer::KeepPlaying},
        {"Right, Back", {Key::Next, Key::Back}, Answer::KeepPlaying},
        {"Right", {Key::Next}, Answer::None},
        {"Enter, then Right, Enter", {Key::Confirm, Key::Next, Key::Confirm}, Answer::KeepPlaying},
    };
    for (const Case& c : cases) {
        ExitQuestion* question = show();
        ASSERT_NE(question, nullptr) << c.name;
        for (Key key : c.keys) question->onKey(key);
        EXPECT_EQ(question->getAnswer(), c.expected) << c.name;
        m_presenter.reset();
    }
}

TEST_F(ExitQuestionTest, ThePresenterKeepsTheQuestionOverANewSceneAndTakesItAwayOnKeepPlaying)
{
    ExitQuestion* question = show();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getParent(), m_scene);

    // The game replaces its scene while the question shows.
    engine::Scene* next = engine::make<engine::Scene>();
    runner()->replaceScene(next);
    step();
    ASSERT_EQ(runner()->getRunningScene(), next);
    EXPECT_EQ(m_presenter->update(), Answer::None);
    EXPECT_EQ(question->getParent(), next);
    EXPECT_TRUE(question->isRunning());

    // Asking again while it shows changes nothing; keep playing takes it away.
    m_presenter->request();
    EXPECT_EQ(m_presenter->update(), Answer::None);
    EXPECT_EQ(m_presenter->question(), question);
    question->onKey(Key::Confirm);
    EXPECT_EQ(m_presenter->update(), Answer::KeepPlaying);
    EXPECT_FALSE(m_presenter->isShowing());
    EXPECT_EQ(m_presenter->update(), Answer::None);

    // Leave stays on screen for the host to quit over.
    question = show();
    question->onKey(Key::Next);
    question->onKey(Key::Confirm);
    EXPECT_EQ(m_presenter->update(), Answer::Leave);
    EXPECT_TRUE(m_presenter->isShowing());
}

// A kiosk: "leave" asks the parental gate next; only a pass answers Leave, anything else keeps
// playing, and the game sees no touch meanwhile.
TEST_F(ExitQuestionTest, AKiosksLeaveWaitsForTheParentGate)
{
    for (const bool pass : {true, false}) {
        SCOPED_TRACE(pass ? "passed" : "cancelled");
        m_presenter = std::make_unique<ExitQuestionPresenter>();
        m_presenter->setGuardsLeaving(true);
        m_presenter->request();
        EXPECT_EQ(m_presenter->update(), Answer::None);
        ExitQuestion* question = m_presenter->question();
        ASSERT_NE(question, nullptr);
        tap(question->leaveCentre());
        EXPECT_EQ(m_presenter->update(), Answer::None) << "left without a grown-up";
        EXPECT_FALSE(m_presenter->isShowing());
        ParentalGate* gate = ParentalGate::shown();
        ASSERT_NE(gate, nullptr);
        if (pass) {
            for (char digit : std::string(gate->getAnswer())) tap(gate->keyCentre(digit - '0'));
        } else {
            tap({5, 5});
        }
        step();
        EXPECT_EQ(m_presenter->update(), pass ? Answer::Leave : Answer::KeepPlaying);
        EXPECT_EQ(m_presenter->update(), Answer::None);
        EXPECT_EQ(ParentalGate::shown(), nullptr);
    }
    EXPECT_EQ(m_game->touches, 0);
}

} // namespace
