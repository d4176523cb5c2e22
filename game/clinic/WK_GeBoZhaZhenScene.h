// The arm blood draw (for now a bare scene: an empty layer that answers Back).
#pragma once

#include "game/scenekit/SHIAPScene.h"

namespace engine {
class Scene;
}

class WK_GeBoZhaZhenScene : public SHIAPScene {
public:
    // A new scene holding the layer. Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when initialisation fails.
    static WK_GeBoZhaZhenScene* create();
    bool init() override;

protected:
    WK_GeBoZhaZhenScene() = default;
};
