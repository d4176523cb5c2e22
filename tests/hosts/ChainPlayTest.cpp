// A chain from a table of its own, with a stand-in step that no game scene knows, played by the
// headless player on the whole game with input events only: the surgery door opens the table's
// first scene, the stand-in's next button asks the table what follows, and the chain ends on the
// result scene.
#include "game/clinic/ChainTable.h"
#include "game/clinic/ResultScene.h"
#include "game/clinic/TreatmentScene.h"
#include "hosts/common/AppEntryPoints.h"
#include "hosts/headless/HeadlessSession.h"
#include "hosts/headless/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace pocketclinic::host;

// A treatment step of its own files: the skeleton alone, its next button shown from the start.
class StandInScene : public clinic::TreatmentScene {
public:
    static const clinic::kit::SceneKind kScene;
    static engine::Scene* scene() { return buildScene<StandInScene>("bg_gebo_1.png"); }
    bool init() override { return initTreatmentScene({.nextButtonShown = true}); }

protected:
    const clinic::kit::SceneKind& sceneKind() const override { return kScene; }
};

const clinic::kit::SceneKind StandInScene::kScene = clinic::kit::registerScene("stand_in", &StandInScene::scene);

TEST(ChainPlay, AStandInStepJoinsAChainByOneRow)
{
    // The splinter's row with the stand-in in place of the splinter scene.
    const clinic::ChainTable table({{clinic::Complaint::Splinter, {&StandInScene::kScene, &clinic::ResultScene::kScene}}});
    clinic::useChains(&table);

    const char* tmp = std::getenv("POCKET_TEST_TMP");
    HostOptions options;
    options.headless = true;
    options.width = 640;
    options.height = 960;
    options.seed = 3;
    options.finishFrames = false;
    options.assetsDir = POCKET_ASSETS_DIR;
    options.dataDir = std::string(tmp ? tmp : "/tmp") + "/chain_play";
    std::filesystem::remove_all(options.dataDir);
    std::filesystem::create_directories(options.dataDir);
    HeadlessSession session(options, gameEntryPoints());
    std::string error;
    ASSERT_TRUE(session.start(&error)) << error;

    ParseError parseError;
    std::optional<Script> script = parseScript(R"(
        set setting Doctor_Game_Start_Times 1
        wait-scene title 5
        wait 1.5
        tap @play
        wait-scene patients 3
        tap @amy
        wait-scene exam_room 3
        wait 1.2
        tap @next
        wait-scene door 3
        wait 0.3
        tap @door_splinter
        wait-scene stand_in 3
        wait 0.3
        expect onscreen @next
        tap @next
        wait-scene result 3
        expect onscreen @home
    )", "chain.play", &parseError);
    ASSERT_TRUE(script) << parseError.message;
    ScriptPlayer player(session, {});
    PlayResult result = player.run(*script);
    EXPECT_EQ(result.status, PlayResult::Status::Passed) << result.message;
    clinic::useChains(nullptr);
}

} // namespace
