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
    // A picture through the texture cache, or a texture; refuses one that cannot be loaded.
    bool init(const std::string& file);
    bool init(engine::Texture* texture, bool keepTopEdge = false);
    using engine::Layer::init;

    // Owned through the node tree (a child of this layer).
    engine::Sprite* getBackgroundSprite() const { return m_backgroundSprite; }

private:
    // Adds the picture's top and bottom bands, mirrored, above and below the picture drawn at `scale`.
    void extendMirrored(engine::Texture* texture, float scale);

    engine::Sprite* m_backgroundSprite = nullptr; // owned by the tree: child of this layer
    bool m_keepTopEdge = false; // taller than 9:16: the picture's top at the window's top
};

} // namespace clinic::kit
