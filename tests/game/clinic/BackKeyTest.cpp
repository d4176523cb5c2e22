// Back in every game scene asks the platform for its exit dialog and nothing else; Menu does nothing.
#include "game/fixtures/SceneFixture.h"

#include "engine/core/Director.h"
#include "game/app/GameSharedService.h"
#include "game/clinic/WK_GameStart.h"
#include "game/clinic/WK_GeBoZhaZhenScene.h"
#include "game/clinic/WK_GouYaoZhaZhenScene.h"
#include "game/clinic/WK_MainOperateStartScene.h"
#include "game/clinic/WK_OpenDoorToSeeingDoctor.h"
#include "game/clinic/WK_PullThorn.h"
#include "game/clinic/WK_SelectBody.h"
#include "game/clinic/WK_Temperature.h"

class BackKeyTest : public SceneFixture {};

TEST_F(BackKeyTest, EveryGameSceneShowsTheExitDialogAndStays)
{
    struct Case {
        const char* name;
        engine::Scene* (*scene)();
    };
    const Case cases[] = {
        {"title", &WK_GameStart::scene},
        {"patient choice", &WK_SelectBody::scene},
        {"examination room", &WK_MainOperateStartScene::scene},
        {"surgery door", &WK_OpenDoorToSeeingDoctor::scene},
        {"temperature", &WK_Temperature::scene},
        {"splinter", &WK_PullThorn::scene},
        {"dog bite", &WK_GouYaoZhaZhenScene::scene},
        {"blood draw", &WK_GeBoZhaZhenScene::scene},
    };
    GameSharedService::getGameInstance()->m_nCharacter = 2;
    GameSharedService::getGameInstance()->m_nSymptom = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartDirector(640, 960);
        platformCalls().clear();
        engine::Scene* scene = start(c.scene());
        pressMenu();
        EXPECT_TRUE(platformCalls().empty());
        pressBack();
        EXPECT_EQ(std::vector<std::string>{"showExitConfirmDlg"}, platformCalls());
        step(30);
        EXPECT_EQ(scene, director()->getRunningScene());
    }
}
