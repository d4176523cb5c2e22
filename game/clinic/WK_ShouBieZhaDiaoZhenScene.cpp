// The drip needle on the back of the hand.
#include "game/clinic/WK_ShouBieZhaDiaoZhenScene.h"

#include "engine/scene/Scene.h"

engine::Scene* WK_ShouBieZhaDiaoZhenScene::scene() { return buildScene<WK_ShouBieZhaDiaoZhenScene>("bg_shoubu.png"); }

WK_ShouBieZhaDiaoZhenScene* WK_ShouBieZhaDiaoZhenScene::create() { return initOrDelete(new WK_ShouBieZhaDiaoZhenScene()); }

bool WK_ShouBieZhaDiaoZhenScene::init() { return SHIAPScene::init(); }
