// The drawing studio's scene, in its bare form: it takes the host's picture and shows it under an
// empty canvas, and on Back hands the picture and a new doodle back to its delegate and pops
// itself. Pens, stamps, menus and the top bar come with the full studio; the hand-over contract is
// the one of DrawSceneDelegate.h.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/draw/DrawSceneDelegate.h"

namespace engine {
class Node;
class RenderTexture;
class Ref;
class Scene;
} // namespace engine

namespace TovrelDraw {

class DrawScene : public engine::Layer {
public:
    // Height of the top bar over the drawing area, in design units.
    static constexpr float kTopBarHeight = 97;

    // A new scene holding DrawScene::create(delegate). Autoreleased.
    static engine::Scene* scene(DrawSceneDelegate* delegate);
    // Autoreleased, or null when the layer cannot be built. `delegate` may be null (an empty pad).
    static DrawScene* create(DrawSceneDelegate* delegate);
    // Stores the delegate, then builds: the delegate's background at z 1, the canvas at z 2 with
    // the delegate's earlier doodle painted in.
    virtual bool initWithDelegate(DrawSceneDelegate* delegate);

    DrawSceneDelegate* getDrawDelegate() const { return m_pDrawDelegate; }
    // Not owned; the host outlives the studio (it stays on the scene stack underneath).
    void setDrawDelegate(DrawSceneDelegate* delegate) { m_pDrawDelegate = delegate; }
    engine::Node* getBackgroundNode() const { return m_pBackgroundNode.get(); }
    // Retained.
    void setBackgroundNode(engine::Node* node) { m_pBackgroundNode.reset(node); }
    // The host's earlier doodle while the studio is open; the new doodle after Back. Retained.
    engine::Node* getDoodleCoverNode() const { return m_pDoodleCoverNode.get(); }
    void setDoodleCoverNode(engine::Node* node) { m_pDoodleCoverNode.reset(node); }
    // The drawing area's picture: (W, H − 97), centred on the drawing area. A child (z 2), or null
    // when no render texture could be made.
    engine::RenderTexture* getDrawPenCanvas() const { return m_pDrawPenCanvas; }

    // Takes the delegate's picture and centres it on the drawing area.
    void loadBackground();
    // Renders the canvas into a new render texture of the studio's full size (transparent where
    // nothing was drawn, centred on the canvas centre) and keeps it as the doodle cover node.
    void saveCanvas();
    // saveCanvas, hands picture and doodle to the delegate, pops the studio. Once only.
    void backButtonPressedCallback(engine::Ref* sender);
    void keyBackClicked() override;

protected:
    DrawScene() = default;

private:
    // Paints `node` once into the canvas, centred.
    void paintIntoCanvas(engine::Node* node);

    DrawSceneDelegate* m_pDrawDelegate = nullptr;
    engine::RefPtr<engine::Node> m_pBackgroundNode;
    engine::RefPtr<engine::Node> m_pDoodleCoverNode;
    engine::RenderTexture* m_pDrawPenCanvas = nullptr;
    bool m_bLeaving = false;
};

} // namespace TovrelDraw
