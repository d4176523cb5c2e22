// The title scene's layer (a stand-in until the title is built: an empty layer that answers Back
// as every game scene does).
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class WK_GameStart : public engine::Layer {
public:
    // A new scene holding the title layer. Autoreleased.
    static engine::Scene* scene();
    // Autoreleased; null when initialisation fails.
    static WK_GameStart* create();
    bool init() override;

    // Back asks the Java side for the exit dialog.
    void keyBackClicked() override;

protected:
    WK_GameStart() = default;
};
