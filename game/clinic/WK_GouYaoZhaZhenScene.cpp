// The dog-bite treatment: cleaning, dressing and an injection.
#include "game/clinic/WK_GouYaoZhaZhenScene.h"

#include "engine/scene/Scene.h"

engine::Scene* WK_GouYaoZhaZhenScene::scene() { return buildScene<WK_GouYaoZhaZhenScene>(nullptr); }

WK_GouYaoZhaZhenScene* WK_GouYaoZhaZhenScene::create() { return initOrDelete(new WK_GouYaoZhaZhenScene()); }

bool WK_GouYaoZhaZhenScene::init() { return SHIAPScene::init(); }
