// The temperature scene: the thermometer goes into the patient's mouth (for now a bare scene: its background and an empty layer that answers Back).
#pragma once

#include "game/scenekit/SHIAPScene.h"

namespace engine {
class Scene;
}

class WK_Temperature : public SHIAPScene {
public:
    // A new scene: "bg_kanbing_end_start.png" behind the layer. Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when initialisation fails.
    static WK_Temperature* create();
    bool init() override;

protected:
    WK_Temperature() = default;
};
