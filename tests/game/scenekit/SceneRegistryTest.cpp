// The scene registry on the game's own scenes: every id is registered by its scene, a scene made by
// id is named with it and holds that scene's layer, and a second registration under a taken id is
// refused without touching the first.
#include "game/fixtures/SceneFixture.h"

#include "engine/scene/Scene.h"
#include "game/app/GameState.h"
#include "game/clinic/ArmBloodDrawScene.h"
#include "game/clinic/DogBiteScene.h"
#include "game/clinic/ExamRoomScene.h"
#include "game/clinic/HandDripScene.h"
#include "game/clinic/InfusionScene.h"
#include "game/clinic/MicroscopeScene.h"
#include "game/clinic/PatientChoiceScene.h"
#include "game/clinic/ResultScene.h"
#include "game/clinic/SplinterScene.h"
#include "game/clinic/SurgeryDoorScene.h"
#include "game/clinic/TemperatureScene.h"
#include "game/clinic/TitleScene.h"
#include "game/draw/StudioScene.h"
#include "game/scenekit/SceneRegistry.h"

using namespace clinic;

namespace {

// Looks at the direct children only, by run-time type, so a class derived from LayerT counts as
// well.
template <class LayerT>
bool holds(const engine::Scene* scene)
{
    for (engine::Node* child : scene->getChildren())
        if (dynamic_cast<LayerT*>(child)) return true;
    return false;
}

class SceneRegistryTest : public SceneFixture {};

TEST_F(SceneRegistryTest, EveryGameSceneIsMadeByItsIdAndNamedWithIt)
{
    // Keep the rows sorted by id: the ids collected from them are compared, order included, with
    // the registry's sorted list, so a new scene needs a row in its alphabetical place.
    const struct {
        const char* id;
        bool (*holdsItsLayer)(const engine::Scene*);
    } cases[] = {
        {"arm_blood", holds<ArmBloodDrawScene>}, {"dog_bite", holds<DogBiteScene>},
        {"door", holds<SurgeryDoorScene>},       {"exam_room", holds<ExamRoomScene>},
        {"hand_drip", holds<HandDripScene>},     {"infusion", holds<InfusionScene>},
        {"microscope", holds<MicroscopeScene>},  {"patients", holds<PatientChoiceScene>},
        {"result", holds<ResultScene>},          {"splinter", holds<SplinterScene>},
        {"studio", holds<studio::StudioScene>},  {"temperature", holds<TemperatureScene>},
        {"title", holds<TitleScene>},
    };
    // Set before the loop builds any scene, so that all of them are made with the same character
    // and complaint.
    GameState::getGameInstance()->m_character = 2;
    GameState::getGameInstance()->m_complaint = Complaint::Cold;
    std::vector<std::string_view> ids; // in the registry's order, sorted
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ids.push_back(c.id);
        const kit::SceneKind* kind = kit::findScene(c.id);
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->id, c.id);
        // The scene is never run here, so its layer has to be a child as soon as the factory
        // returns.
        engine::Scene* scene = kit::makeScene(c.id);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getName(), c.id);
        EXPECT_TRUE(c.holdsItsLayer(scene)) << "the id makes another scene";
    }
    EXPECT_EQ(kit::registeredSceneIds(), ids) << "a scene id without its scene, or one more";
    EXPECT_EQ(kit::findScene("SplinterScene"), nullptr) << "a class name is not an id";
    EXPECT_EQ(kit::makeScene("nowhere"), nullptr);
}

TEST_F(SceneRegistryTest, ATakenIdIsRefusedAndTheFirstStays)
{
    // The refused registration still returns a kind, but one without a factory. The lambda makes a
    // bare scene, so a takeover would show in the factory comparison at the end.
    const kit::SceneKind again = kit::registerScene("splinter", []() -> engine::Scene* { return engine::make<engine::Scene>(); });
    EXPECT_EQ(again.factory, nullptr);
    // make() has to check for the missing factory and give null instead of calling it.
    EXPECT_EQ(again.make(), nullptr) << "the refused kind still builds";
    ASSERT_NE(kit::findScene("splinter"), nullptr);
    // The registered factory is still the one from SplinterScene's own kScene.
    EXPECT_EQ(kit::findScene("splinter")->factory, SplinterScene::kScene.factory);
}

} // namespace
