// Back in every game scene asks the platform for its exit dialog and nothing else; Menu does nothing;
// one press during a scene change never asks twice.
#include "game/fixtures/SceneFixture.h"

#include "engine/core/SceneRunner.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/GameState.h"
#include "game/clinic/TitleScene.h"
#include "game/clinic/ArmBloodDrawScene.h"
#include "game/clinic/DogBiteScene.h"
#include "game/clinic/ExamRoomScene.h"
#include "game/clinic/SurgeryDoorScene.h"
#include "game/clinic/SplinterScene.h"
#include "game/clinic/PatientChoiceScene.h"
#include "game/clinic/TemperatureScene.h"

#include <algorithm>
#include <functional>

using namespace clinic;

// Adds nothing to the fixture but a name for the group. Both tests read the list of recorded
// platform calls, so that list has to be cleared right before the presses a check is about.
class BackKeyTest : public SceneFixture {};

TEST_F(BackKeyTest, EveryGameSceneShowsTheExitDialogAndStays)
{
    struct Case {
        const char* name;
        engine::Scene* (*scene)();
    };
    const Case cases[] = {
        {"title", &TitleScene::scene},
        {"patient choice", &PatientChoiceScene::scene},
        {"examination room", &ExamRoomScene::scene},
        {"surgery door", &SurgeryDoorScene::scene},
        {"temperature", &TemperatureScene::scene},
        {"splinter", &SplinterScene::scene},
        {"dog bite", &DogBiteScene::scene},
        {"blood draw", &ArmBloodDrawScene::scene},
    };
    GameState::getGameInstance()->m_character = 2;
    GameState::getGameInstance()->m_complaint = Complaint::DogBite;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartRunner(640, 960);
        // The list is compared whole further down, so a call left over from the previous case
        // would fail this one.
        platformCalls().clear();
        engine::Scene* scene = start(c.scene());
        pressMenu();
        // Menu goes first, while the list is known to be empty; after Back its calls could not be
        // told apart.
        EXPECT_TRUE(platformCalls().empty());
        pressBack();
        // Comparing the whole list catches a second dialog as well as a call of another kind.
        EXPECT_EQ(std::vector<std::string>{"showExitConfirmDlg"}, platformCalls());
        // Thirty frames give a scene change that was only queued by the press time to show.
        step(30);
        EXPECT_EQ(scene, runner()->getRunningScene());
    }
}

TEST_F(BackKeyTest, BackDuringAFadeAsksOnceAtMost)
{
    // Both scenes' layers are on the stage while the fade runs; a press must not reach both.
    struct Case {
        const char* name;
        engine::Scene* (*scene)();
        // Takes the scene because the home button is found by its picture in it; the other two
        // buttons come from the running layer.
        std::function<engine::Node*(engine::Scene*)> button;
    };
    const Case cases[] = {
        {"title, play", &TitleScene::scene, [this](engine::Scene*) -> engine::Node* {
             return runningLayer<TitleScene>()->getPlayItem();
         }},
        {"patient choice, a patient", &PatientChoiceScene::scene, [this](engine::Scene*) -> engine::Node* {
             return runningLayer<PatientChoiceScene>()->getPatientItem(2);
         }},
        {"patient choice, home", &PatientChoiceScene::scene,
         [](engine::Scene* s) -> engine::Node* { return findSprite(s, "home1.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartRunner(640, 960);
        engine::Scene* scene = start(c.scene());
        advance(2.0f); // entrance animations over
        engine::Node* button = c.button(scene);
        ASSERT_NE(nullptr, button);
        tapNode(button);
        platformCalls().clear();
        for (int frame = 1; frame <= 6; ++frame) {
            step();
            // The press falls in the third of six frames; the assert proves the fade is still
            // running, without which the count below would say nothing.
            if (frame == 3) {
                ASSERT_TRUE(runner()->isInTransition());
                pressBack();
            }
        }
        // Zero is accepted too: the fade may swallow the press. Two would mean that both scenes
        // answered.
        EXPECT_LE(std::count(platformCalls().begin(), platformCalls().end(), "showExitConfirmDlg"), 1);

        advance(1.0f); // the fade is over: the scene that came in answers, once
        platformCalls().clear();
        pressBack();
        EXPECT_EQ(std::vector<std::string>{"showExitConfirmDlg"}, platformCalls());
    }
}
