// The splinter removal: the splinter is pulled out by shaking the device (for now a bare scene: its background and an empty layer that answers Back).
#pragma once

#include "game/scenekit/SHIAPScene.h"

namespace engine {
class Scene;
}

class WK_PullThorn : public SHIAPScene {
public:
    // A new scene: "bg_zhaci.png" behind the layer. Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when initialisation fails.
    static WK_PullThorn* create();
    bool init() override;

protected:
    WK_PullThorn() = default;
};
