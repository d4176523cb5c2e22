// The temperature scene: the thermometer goes into the patient's mouth.
#include "game/clinic/WK_Temperature.h"

#include "engine/scene/Scene.h"

engine::Scene* WK_Temperature::scene() { return buildScene<WK_Temperature>("bg_kanbing_end_start.png"); }

WK_Temperature* WK_Temperature::create() { return initOrDelete(new WK_Temperature()); }

bool WK_Temperature::init() { return SHIAPScene::init(); }
