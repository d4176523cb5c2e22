// The game's chains: for each complaint, the scenes after the surgery door, in order. A new step
// is its scene's own files plus its place in a row here.
#include "game/clinic/ChainTable.h"

#include "game/app/GameState.h"
#include "game/clinic/ArmBloodDrawScene.h"
#include "game/clinic/DogBiteScene.h"
#include "game/clinic/HandDripScene.h"
#include "game/clinic/InfusionScene.h"
#include "game/clinic/MicroscopeScene.h"
#include "game/clinic/ResultScene.h"
#include "game/clinic/SplinterScene.h"
#include "game/clinic/TemperatureScene.h"

namespace clinic {

const ChainTable& builtInChains()
{
    static const ChainTable table({
        {Complaint::Cold, {&TemperatureScene::kScene, &HandDripScene::kScene, &InfusionScene::kScene, &ResultScene::kScene}},
        {Complaint::Splinter, {&SplinterScene::kScene, &ResultScene::kScene}},
        {Complaint::DogBite, {&DogBiteScene::kScene, &ResultScene::kScene}},
        {Complaint::Diarrhoea,
         {&ArmBloodDrawScene::kScene, &MicroscopeScene::kScene, &HandDripScene::kScene, &InfusionScene::kScene,
          &ResultScene::kScene}},
    });
    return table;
}

engine::Scene* makeSceneAfter(std::string_view id)
{
    const kit::SceneKind* next = chains().after(GameState::getGameInstance()->m_complaint, id);
    return next ? next->make() : nullptr;
}

} // namespace clinic
