// The dog-bite treatment: cleaning, dressing and an injection (for now a bare scene: an empty layer that answers Back).
#pragma once

#include "game/scenekit/SHIAPScene.h"

namespace engine {
class Scene;
}

class WK_GouYaoZhaZhenScene : public SHIAPScene {
public:
    // A new scene holding the layer. Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when initialisation fails.
    static WK_GouYaoZhaZhenScene* create();
    bool init() override;

protected:
    WK_GouYaoZhaZhenScene() = default;
};
