// The full-window background: a picture made for the 320 × 480 frame, centred and scaled to fill
// the window (cut off equally at the sides that overflow); on windows taller than 9:16 it is
// scaled as for 9:16 and mirrored at its top and bottom edges to reach the window's edges.
//
// Window copy: sampling the picture with linear filtering over the whole window is a large share
// of a frame drawn whole (a transition, a resize). While the layer lies still at the window's
// origin, it draws its pictures once, with their own filtering, into a window-sized render texture
// whose view is the window's (the same quads on the same pixels), and from then on shows that
// copy 1:1 with nearest sampling: the same pixels, the cheapest sampling. Anything that changes
// what the layer draws (a child moved, hidden, faded or added; another window size or view; a new
// GL context) makes the copy again, and while the layer is moved or drawn into another render
// texture (a photo) it draws its pictures as they are.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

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

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    // On by default; off draws the pictures every frame (for comparisons: the same pixels).
    static void setWindowCopies(bool on);
    static bool windowCopies();
    // Frames in a row a background draws the same before its copy is made (a half second); the
    // copy shows from the frame after.
    static constexpr int kStillFramesBeforeCopy = 30;

private:
    // Everything the copy's pixels depend on; a copy made under another one is made again.
    struct CopyKey {
        engine::RenderView view;
        unsigned generation = 0;
        std::vector<float> children; // per child: pointer bits, visibility, opacity, colour, transform
        bool operator==(const CopyKey& o) const;
    };
    CopyKey copyKey(const engine::RenderView& view) const;
    bool makeCopy(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld, const CopyKey& key);

    // Adds the picture's top and bottom bands, mirrored, above and below the picture drawn at `scale`.
    void extendMirrored(engine::Texture* texture, float scale);

    engine::Sprite* m_backgroundSprite = nullptr; // owned by the tree: child of this layer
    bool m_keepTopEdge = false; // taller than 9:16: the picture's top at the window's top
    engine::RefPtr<engine::RenderTexture> m_copy; // the window copy, while there is one
    CopyKey m_copyKey;
    CopyKey m_lastKey; // the last frame's, while it drew the pictures
    int m_stillFrames = 0; // frames in a row with that key
};

} // namespace clinic::kit
