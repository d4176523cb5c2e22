// The full-window background: a picture made for the 320 × 480 frame, centred and scaled to fill
// the window (cut off equally at the sides that overflow); on windows taller than 9:16 it is
// scaled as for 9:16 and mirrored at its top and bottom edges to reach the window's edges.
#pragma once

#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Sprite;
class Texture;
} // namespace engine

namespace clinic::kit {

class BackgroundLayer : public engine::Layer {
public:
    // Autoreleased, or null when the picture cannot be loaded.
    static BackgroundLayer* layerWithFile(const std::string& file);
    static BackgroundLayer* layerWithTexture(engine::Texture* texture);

    virtual bool initWithTexture(engine::Texture* texture);

    // Owned through the node tree (a child of this layer).
    engine::Sprite* getBackgroundSprite() const { return m_backgroundSprite; }

private:
    static BackgroundLayer* create(engine::Texture* texture, bool keepTopEdge);
    // Adds the picture's top and bottom bands, mirrored, above and below the picture drawn at `scale`.
    void extendMirrored(engine::Texture* texture, float scale);

    engine::Sprite* m_backgroundSprite = nullptr; // owned by the tree: child of this layer
    bool m_keepTopEdge = false; // taller than 9:16: the picture's top at the window's top
};

} // namespace clinic::kit
