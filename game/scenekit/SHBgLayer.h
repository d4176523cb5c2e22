// The full-window background: a picture made for the 320 × 480 frame, centred and scaled to fill
// the window (cut off equally at the sides that overflow).
#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Sprite;
class Texture2D;
} // namespace engine

class SHBgLayer : public engine::Layer {
public:
    // Autoreleased, or null when the picture cannot be loaded.
    static SHBgLayer* layerWithFile(const std::string& file);
    static SHBgLayer* layerWithTexture(engine::Texture2D* texture);

    virtual bool initWithTexture(engine::Texture2D* texture);

    // Owned through the node tree (a child of this layer).
    engine::Sprite* getBackgroundSprite() const { return m_pBackgroundSprite; }

private:
    engine::Sprite* m_pBackgroundSprite = nullptr;
};
