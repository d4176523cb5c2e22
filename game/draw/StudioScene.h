// The drawing studio's screen. A host pushes StudioScene::scene(host) (see StudioSceneDelegate.h for
// the hand-over): the host's picture lies under a transparent pen canvas into which the host's
// earlier doodle is painted, and a top bar offers the pens menu, the stamps menu, the eraser and
// Back. Back renders the whole canvas into a new doodle, hands picture and doodle to the host and
// pops the studio.
//
// Undo takes back the canvas's last step; the clean page asks first (a picture-only question in a
// pop layer) and is a step itself. The undo history goes back to the host inside the doodle
// (DrawDoodle) and continues on the next visit.
//
// The scene is the only owner of the pen and stamp choices while it is open; they start from the
// same values on every visit. The brush changes only when a menu closes or the eraser is picked,
// while the top bar follows a menu's changes at once.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "game/draw/DrawPensMenu.h"
#include "game/draw/StudioSceneDelegate.h"
#include "game/scenekit/SceneRegistry.h"

namespace engine {
class Node;
class Ref;
class Scene;
enum class ControlEvent : unsigned;
} // namespace engine

namespace clinic::studio {

class DropDownPopup;
class DrawPenCanvas;
class DrawTopBar;

class StudioScene : public engine::Layer {
public:
    // Height of the top bar over the drawing area, in design units (times the UI scale).
    static constexpr float kTopBarHeight = 97;
    // The eraser's brush scale, whatever was chosen before.
    static constexpr float kEraserScale = 3.0f;
    // The atlases the studio's buttons, menus and stamps come from; dropped again when it closes.
    static constexpr const char* kAtlases[3] = {"DrawResources/ui/common.plist", "DrawResources/ui/draw.plist",
                                                "DrawResources/stamp/stamp.plist"};
    // z of the drop-down pop layer that shows a menu.
    static constexpr int kPopLayerZ = 9999;

    // The canvas's pixels per design unit: the window's (2 at 640 × 960, 3.375 at 1080 × 1920).
    static float canvasDensity();
    // The drawing area (the canvas's size) on a studio built now: the window under the top bar.
    static engine::Size drawingAreaSize();

    // A new scene holding a studio made for `delegate`.
    static engine::Scene* scene(StudioSceneDelegate* delegate);
    // This scene's id ("studio") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    StudioScene() = default;
    ~StudioScene() override;
    // Shows the platform's busy indicator while it builds (hidden again when it cannot be built).
    // Stores the delegate, then builds: the top bar at z 3, the delegate's background at z 1, the
    // canvas at z 2 with the delegate's earlier doodle painted in and the first brush set.
    // `delegate` may be null (an empty drawing pad).
    bool init(StudioSceneDelegate* delegate);

    virtual DrawTopBar* getDrawTopBar() const { return m_drawTopBar; }
    virtual void setDrawTopBar(DrawTopBar* bar) { m_drawTopBar = bar; }
    virtual StudioSceneDelegate* getDrawDelegate() const { return m_drawDelegate; }
    // A host that is a counted object (a layer of the scene underneath) is retained until the
    // studio goes: whatever happens to its scene meanwhile, Back reaches a live host.
    virtual void setDrawDelegate(StudioSceneDelegate* delegate)
    {
        m_drawDelegate = delegate;
        m_drawDelegateHolder.reset(dynamic_cast<engine::Ref*>(delegate));
    }
    virtual engine::Node* getBackgroundNode() const { return m_backgroundNode.get(); }
    // Retained.
    virtual void setBackgroundNode(engine::Node* node) { m_backgroundNode.reset(node); }
    // The host's earlier doodle while the studio is open; the new doodle after Back. Retained.
    virtual engine::Node* getDoodleCoverNode() const { return m_doodleCoverNode.get(); }
    virtual void setDoodleCoverNode(engine::Node* node) { m_doodleCoverNode.reset(node); }
    // The drawing area: (W, H − 97), lower-left corner at the origin. A child (z 2), or null when
    // its render textures could not be made.
    virtual DrawPenCanvas* getDrawPenCanvas() const { return m_drawPenCanvas; }
    virtual void setDrawPenCanvas(DrawPenCanvas* canvas) { m_drawPenCanvas = canvas; }

    // 0 pen, 1 stamp, 2 eraser.
    int getSelectedButtonType() const { return m_selectedButtonType; }
    // Pen kind, the kinds' colour indexes and widths.
    const DrawPensMenu::DataControl& getPenChoices() const { return m_penChoices; }
    int getSelectedStampIndex() const { return m_selectedStampIndex; }
    float getEraserScale() const { return m_eraserScale; }
    // The pens or stamps menu's pop layer while one is shown (until it starts hiding), else null.
    DropDownPopup* getCurrentPopLayer() const { return m_currentPopLayer; }

    // Top-bar actions (touch-up-inside).
    void penButtonPressedCallback(engine::Ref* sender, engine::ControlEvent event);
    void stampButtonPressedCallback(engine::Ref* sender, engine::ControlEvent event);
    void eraserButtonPressedCallback(engine::Ref* sender, engine::ControlEvent event);
    // saveCanvas, hands picture and doodle to the delegate, pops the studio. Once only.
    void backButtonPressedCallback(engine::Ref* sender, engine::ControlEvent event);
    // Takes back the canvas's last step. Nothing while a menu or the question shows.
    void undoButtonPressedCallback(engine::Ref* sender, engine::ControlEvent event);
    // Shows the clean-page question (once: not over another pop layer).
    void cleanPageButtonPressedCallback(engine::Ref* sender, engine::ControlEvent event);
    // The question's answer: cleans the page or not, and hides the question.
    void cleanPageAnsweredCallback(engine::Ref* question);

    // Menu callbacks, each with the menu.
    void pensMenuPenStyleChangedCallback(engine::Ref* menu);
    void pensMenuClosedCallback(engine::Ref* menu);
    void stampsMenuStampChangedCallback(engine::Ref* menu);
    void stampsMenuClosedCallback(engine::Ref* menu);
    // The pop layer starts hiding: it is no longer the current one.
    void hidePopLayerCallback(engine::Ref* popLayer);

    // Takes the delegate's picture and centres it on the drawing area (see pictureCentre).
    void loadBackground();
    // Where the picture's centre is: the middle of the drawing area, lowered on tall windows so
    // that the picture's lower edge stays on the scene's bottom edge. The doodle is centred here.
    engine::Vec2 pictureCentre() const;
    // A new brush from the choices, handed to the canvas.
    void loadBrush();
    // The top bar's tool and pen, and a rebuilt, reconnected pen button.
    void loadTopbarPenButton();
    // The top bar's stamp, and a rebuilt, reconnected stamp button.
    void loadTopbarStampButton();
    // Renders the canvas into a new render texture (transparent where nothing was drawn) and keeps
    // it as the doodle cover node. It is the studio's width, at least its height (more on tall
    // windows, to hold the whole canvas), centred on pictureCentre() to the nearest pixel.
    void saveCanvas();

    // Registers the canvas (not the layer) as a standard touch delegate, priority 0.
    void registerWithTouchDispatcher() override;
    // Leaves as the back button does, unless a menu is showing (the menu closes itself).
    void onBackKey() override;
    // The host's picture, if the host left it here (it only kept a reference), is taken out first
    // with its actions running: it is not the studio's to stop.
    void cleanup() override;
    // Keeps the undo button's look in step with the canvas's history.
    void update(float dt) override;

private:
    bool build(StudioSceneDelegate* delegate);
    // Puts `menu` into a new drop-down pop layer over the studio and shows it.
    void showMenu(engine::Node* menu);
    // Hides the pop layer that holds `menu` and takes it away after the animation.
    static void hideMenu(engine::Node* menu);
    // Takes the host's picture out without cleanup while it is still a child.
    void releaseHostPicture();

    DrawTopBar* m_drawTopBar = nullptr;              // child
    StudioSceneDelegate* m_drawDelegate = nullptr;     // a counted host is kept by the holder; any other outlives the studio
    engine::RefPtr<engine::Ref> m_drawDelegateHolder; // the delegate, when it is counted
    int m_selectedButtonType = 0;
    DrawPensMenu::DataControl m_penChoices;
    int m_selectedStampIndex = 0;
    float m_eraserScale = kEraserScale;
    engine::RefPtr<engine::Node> m_backgroundNode;   // also a child while the studio is open
    bool m_hostShowsPicture = false;                  // the host said where it shows the picture:
    engine::Vec2 m_pictureCentre;                     // there, in the window (design units)
    engine::RefPtr<engine::Node> m_doodleCoverNode;
    DrawPenCanvas* m_drawPenCanvas = nullptr;        // child
    DropDownPopup* m_currentPopLayer = nullptr; // child while shown
    bool m_leaving = false;
    // Of undo and the clean page only one acts in a frame (takeTopBarAction).
    static constexpr int kUndoAction = 0, kCleanPageAction = 1;
    bool takeTopBarAction(int button);
    int m_topBarActedButton = -1;
    unsigned m_topBarActionFrame = 0;
};

} // namespace clinic::studio
