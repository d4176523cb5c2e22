// The microscope (complaint 4, after the arm blood draw): the view through the eyepiece, where
// blood cells and germs drift and breathe while the player slides the specimen about with a
// finger. There is no task; the next button, shown from the start, leads to the drip needle.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "game/clinic/TreatmentScene.h"
#include "game/scenekit/DraggableSprite.h"
#include "game/scenekit/SceneRegistry.h"

#include <cstdint>

namespace engine {
class Layer;
class ImageMenuItem;
class Ref;
class Scene;
class Sprite;
class Touch;
} // namespace engine

namespace clinic {

// On the treatment skeleton (TreatmentScene): its top strip, next button and leaving; no desk.
class MicroscopeScene : public TreatmentScene, public kit::DraggableSpriteDelegate {
public:
    MicroscopeScene() = default;

    // How many cells (and as many germs) fill the view: kMinCount + r mod kCountSpread.
    static constexpr int32_t kMinCount = 15;
    static constexpr int32_t kCountSpread = 5;

    // A new scene: unused textures dropped, then at z-order 0 in this order the background
    // "xianwei_blackbg.png", this layer, and the back, middle, front and top layers.
    // The small pictures come from the atlas kAtlas when it loads, else from their own files.
    static constexpr const char* kAtlas = "xianwei.plist";
    static engine::Scene* scene();
    // This scene's id ("microscope") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when the scene base cannot be initialised. Seeds the C library's generator with the current time and draws the count.
    // Drops the atlas's frames, so its texture goes with the next scene's unused textures.
    ~MicroscopeScene() override;

    // The colour of every pixel of "xianwei_blackbg.png".
    static constexpr engine::Rgb kBlackColour{0x22, 0x1a, 0x2c};
    // While the scene is on stage the window is cleared to kBlackColour and the background layer's
    // picture of that plain colour, which fills the window, is not drawn: the same pixels for a
    // clear instead of a full-window quad.
    void onEnter() override;
    void onExit() override;
    bool init() override;

    // The specimen front is opaque but for its round hole: beyond this fraction of its width from
    // its centre every texel is (0.2608 in the picture, plus linear filtering's reach and a margin).
    static constexpr float kHoleRadius = 0.265f;
    // Before the frame is drawn: a cell or germ wholly behind the specimen front's opaque part is
    // not drawn (opacity 0), every other one is (255). The window shows the same pixels, but the
    // movers nobody can see damage nothing.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;
    // Whether the sprite (a child of the view) is wholly behind the opaque part of the specimen front.
    bool isCovered(const engine::Node* mover) const;

    // Fills the view with count cells and count germs (WanderingSprite) on a 10 × 10 grid of its
    // size, cell and germ by turn; nothing when the count is below 1 or the view is missing.
    void initCell();
    // The next button: the skeleton's nextScene (click sound, then the drip-needle scene through a
    // 0.3 s fade; a second press while the fade is under way does nothing).
    void toNextScene(engine::Ref* sender) { nextScene(sender); }

    // Sliding the specimen. Points are taken in the front layer's space; a move shifts the
    // specimen front and back by the finger's step, kept within getSpecimenBounds(). Only the
    // finger that landed while no other slid it moves it, until it lifts.
    void onTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void onTouchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

    // The scene has no draggable tool: these do nothing.
    void didStartMovingSprite(kit::DraggableSprite* sprite) override;
    void didMoveSprite(kit::DraggableSprite* sprite) override;
    void didEndMovingSprite(kit::DraggableSprite* sprite) override;

    // Where the specimen may be: x within 320 ÷ 18 of the middle, y from 0.9 to 1.3 times the
    // view's width (its width, for the vertical bound too). Bounds included.
    engine::Rect getSpecimenBounds() const;
    // The bounds applied to a wanted position.
    engine::Vec2 clampSpecimen(const engine::Vec2& wanted) const;

    // --- what the scene shows (owned by the node tree, valid while the scene lives; a node whose
    // picture is missing is left out and reads null) ---
    int32_t getCount() const { return m_count; }
    const engine::Vec2& getLastTouch() const { return m_lastTouch; }
    // The skeleton's top layer: strip and next button.
    engine::Layer* getTopLayer() const { return getStripLayer(); }
    engine::Layer* getBackLayer() const { return m_backLayer; }
    engine::Layer* getMiddleLayer() const { return m_middleLayer; }
    engine::Layer* getFrontLayer() const { return m_frontLayer; }
    engine::Sprite* getSpecimenBack() const { return m_specimenBack; }
    engine::Sprite* getView() const { return m_view; }
    engine::Sprite* getSpecimenFront() const { return m_specimenFront; }
    engine::Sprite* getMicroscope() const { return m_microscope; }

private:
    const kit::SceneKind& sceneKind() const override { return kScene; }
    void buildBack();
    void buildMiddle();
    void buildFront();
    void moveSpecimenTo(const engine::Vec2& position);
    engine::Vec2 inFrontLayer(const engine::Touch* touch) const;

    static constexpr int kNoFinger = -1;
    // The id of the touch that slides the specimen, kNoFinger while none does.
    int m_slideFinger = kNoFinger;

    engine::Vec2 m_lastTouch;
    int32_t m_count = 0;

    // The skeleton's plain layers: owned by the scene once added to it.
    engine::Layer* m_backLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_middleLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_frontLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)

    engine::Sprite* m_specimenBack = nullptr; // owned by the tree: in a content layer
    // Kept at opacity 0: the frame the cells and germs wander in (they stay fully visible).
    engine::Sprite* m_view = nullptr; // owned by the tree: in a content layer
    engine::Sprite* m_specimenFront = nullptr; // owned by the tree: in a content layer
    engine::Sprite* m_microscope = nullptr; // owned by the tree: in a content layer
    engine::Sprite* m_hiddenBackground = nullptr;   // the background layer's picture, while on stage
};

} // namespace clinic
