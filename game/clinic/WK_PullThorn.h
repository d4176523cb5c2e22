// The splinter removal: the splinter is pulled out by shaking the device (for now a bare scene: an empty layer that answers Back).
#pragma once

#include "game/scenekit/SHIAPScene.h"

namespace engine {
class Scene;
}

class WK_PullThorn : public SHIAPScene {
public:
    // A new scene holding the layer. Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when initialisation fails.
    static WK_PullThorn* create();
    bool init() override;

protected:
    WK_PullThorn() = default;
};
