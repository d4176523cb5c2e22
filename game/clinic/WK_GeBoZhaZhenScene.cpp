// The arm blood draw.
#include "game/clinic/WK_GeBoZhaZhenScene.h"

#include "engine/scene/Scene.h"

// Builds the scene through the shared helpers and leaves initialisation to the base class, adding
// nothing of its own.
engine::Scene* WK_GeBoZhaZhenScene::scene() { return buildScene<WK_GeBoZhaZhenScene>(nullptr); }

WK_GeBoZhaZhenScene* WK_GeBoZhaZhenScene::create() { return initOrDelete(new WK_GeBoZhaZhenScene()); }

bool WK_GeBoZhaZhenScene::init() { return SHIAPScene::init(); }
