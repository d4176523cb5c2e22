// The splinter removal: the splinter is pulled out by shaking the device.
#include "game/clinic/WK_PullThorn.h"

#include "engine/scene/Scene.h"

engine::Scene* WK_PullThorn::scene() { return buildScene<WK_PullThorn>(nullptr); }

WK_PullThorn* WK_PullThorn::create() { return initOrDelete(new WK_PullThorn()); }

bool WK_PullThorn::init() { return SHIAPScene::init(); }
