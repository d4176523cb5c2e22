// The drip needle on the back of the hand.
#pragma once

#include "game/scenekit/SHIAPScene.h"

namespace engine {
class Scene;
}

class WK_ShouBieZhaDiaoZhenScene : public SHIAPScene {
public:
    static engine::Scene* scene();
    static WK_ShouBieZhaDiaoZhenScene* create();
    bool init() override;

protected:
    WK_ShouBieZhaDiaoZhenScene() = default;
};
