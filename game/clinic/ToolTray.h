// The treatment tool tray: tools lie on the desk, exactly one of them is the current tool and
// beckons by pulsing, the player drags it onto a target on the patient part (the arm or the hand),
// where it either works while held there (dab pattern) and then leaves to the left, or attaches
// (dock pattern). A pulsing tip circle on the part shows where the current tool must go; when the
// last tool is done the next button is shown. Written once; each scene brings its data and steps.
//
// How a scene uses it (the arm blood draw, in short):
//   class ArmBloodDrawScene : public ToolTray { ... };
//   scene():  return buildScene<ArmBloodDrawScene>("bg_gebo_1.png");
//   init():   initTreatmentScene({.deskZ = 0});
//             arm = ... into m_patientLayer; setPart(arm); m_targetMask = mask sprite on the arm;
//             createTipCircle({0.4609375f * A, 0.634766f * B});
//             for (const TrayToolSpec& spec : kTools) createTrayTool(spec);   // homes recorded
//             makeToolCurrent(1001);                                             // it pulses
//   moveCurrentTool(tool, p):   the current tool was dragged to p (part space), tests p and applies
//             applyDabPattern(inside, {stain1, stain2}, {160, 2})  or, on reaching the target,
//             dockTool(tool, arm, z, tag) and runs its own slide with a callback.
//   didEndMovingSprite:  the default sends a fresh drag home (0.3 s, then tipToMoveToolAction);
//             a swab that touched the target: finishSwab(tool, {stain1, stain2}).
//   toolDidLeaveScene(tool):  makeToolCurrent(next tag); the tray then removes the tool.
//   the last tool's callback: actionToolAllEndCallBack(node) shows the next button.
//   sceneKind():   the scene's kScene; the chain table says what follows it.
// The two needle scenes share one treatment, swab → needle → plaster: they hand the tray their
// NeedleSteps (tags, dock points, stains) with useNeedleSteps, and the tray's defaults of
// moveCurrentTool, didEndMovingSprite and toolDidLeaveScene run it; a scene adds only what is its
// own (the blood tube between needle and plaster, the plaster under the hand) through needleWillDock,
// needlePushedIn and its own overrides.
// Tools are DraggableSprites whose drags reach this scene's three drag calls (plain sprites where
// the scene's table says so); the tray keeps each tool's home, pulse and fresh-drag flag. Each
// tool's drag is its own: during a drag call m_freshDrag is the flag of the tool being dragged,
// so with two hands on the tray one tool's drag never decides the other's drop. Everything runs
// on the engine's thread.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/clinic/TreatmentScene.h"
#include "game/scenekit/DraggableSprite.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace clinic {

// A point on the desk as a formula: x = xW·W + xw·w, y = yd·d (W the frame width, w the tool's own
// width, d the desk's height).
struct TrayPoint {
    float xW = 0, xw = 0, yd = 0;
};

// One tool of a scene's table.
struct TrayToolSpec {
    int tag = 0;
    // What play scripts call the tool ("swab"); null for none.
    const char* name = nullptr;
    const char* picture = nullptr;
    engine::Vec2 anchor{0.5f, 0.5f};
    // z-order in the tool layer.
    int z = 0;
    // Where it lies on the desk (after its slide-in, when it slides in).
    TrayPoint home;
    // Touches on when built (the beckoning switches them on in any case).
    bool touchesOn = false;
    float rotation = 0;
    float scale = 1;
    // Built one frame width to the right of its home, for a slide-in by (−W, 0).
    bool offstage = false;
    // A plain sprite that cannot be dragged (it still beckons).
    bool plainSprite = false;
    // Raised as far as its picture would reach below the tool layer's bottom (the window's bottom
    // edge): for a tool that stands on the desk taller than the desk is.
    bool wholeAboveBottom = false;
    // The beckoning pulse: scale to `pulseHigh` in 0.4 s, then to `pulseLow` in 0.4 s, for ever.
    float pulseHigh = 1.1f, pulseLow = 1.0f;
};

// Fade of the effect pictures a swab starts on the target.
struct DabEffect {
    uint8_t opacity = 160;
    float duration = 2;
};

// The swab → needle → plaster treatment that the needle scenes share, as data. Points are fractions
// of the part's size; z-orders are on the part.
struct NeedleSteps {
    int swabTag = 0, needleTag = 0, plasterTag = 0;
    engine::Vec2 needleDock, needlePushedIn, plasterDock;
    int needleZ = 0, plasterZ = 0;
    // −1 keeps the needle's tag when it docks.
    int needleTagOnPart = -1;
    DabEffect stainFade;
    // The tip circle goes for good when the plaster docks (else it is only hidden).
    bool removeTipCircleWithPlaster = false;
};

class ToolTray : public TreatmentScene, public kit::DraggableSpriteDelegate {
public:
    // Seconds.
    static constexpr float kPulseHalf = 0.4f, kReturnTime = 0.3f, kLeaveTime = 0.5f;
    static constexpr float kCirclePulseHalf = 0.5f, kCircleScale = 0.8f;
    // The needle steps: dock slide, push-in stroke, the plaster's turn (seconds, degrees).
    static constexpr float kStepDockSlide = 0.5f, kStepPushIn = 1.0f, kStepPlasterTurnTime = 0.3f, kStepPlasterTurn = 15;
    static constexpr int kTipCircleZ = 10;
    // The target that stands in, centred on the tip circle, when the scene's mask picture is missing.
    static constexpr engine::Size kStandInTargetSize {64, 48};

    // Makes the tool beckon if it is the current tool: touches on (touchable tools), its pulse for
    // ever. Any other tool: nothing. Null: nothing. A current tool that a finger holds is left
    // alone: it beckons when its return home calls this again.
    virtual void tipToMoveToolAction(engine::Node* tool);

    // The needle steps: the docked needle is pushed in (kStepPushIn to the steps' pushed-in point), then
    // needlePushedIn. Nothing without needle steps, a needle or a part.
    void pushNeedleIn(engine::Node* needle);

    // Stops the tool's actions (pulse, a return under way), sets fresh drag, shows the tip circle
    // when the tool is current.
    void didStartMovingSprite(kit::DraggableSprite* tool) override;
    // checkToolMoveIsOutScope(tool) first, whatever the current tool; then, for the current tool
    // only, moveCurrentTool(tool, its position in part space).
    void didMoveSprite(kit::DraggableSprite* tool) override;
    // Fresh drag: the tool goes home (actionToolReturnHome). Otherwise nothing here; a scene with a
    // swab overrides this and calls finishSwab. Docked tools get no end call. With needle steps:
    // endNeedleStepDrag.
    void didEndMovingSprite(kit::DraggableSprite* tool) override;

    // Sends the tool out to (−w, y) in 0.5 s, touches off first; then actionToolMoveOutSceneCallBack.
    void actionToolMoveOutScene(engine::Node* ignored, engine::Node* tool);
    // The tool has left: toolDidLeaveScene(tool) (the scene makes the next tool current), then the
    // tool is removed from its parent with clean-up and forgotten by the tray.
    void actionToolMoveOutSceneCallBack(engine::Node* ignored, engine::Node* tool);
    // End of the treatment: shows the next button. Scenes that do more call this too.
    virtual void actionToolAllEndCallBack(engine::Node* node);
    // Clamps a dragged tool to the scene's box; the default clamps nothing.
    virtual void checkToolMoveIsOutScope(engine::Node* tool);

    // --- state, for the scene's steps and for tests ---
    int32_t getCurrentTool() const { return m_currentTool; }
    bool isFreshDrag() const { return m_freshDrag; }
    bool isEffectStarted() const { return m_effectStarted; }
    // Owned by the part; null before createTipCircle, after removeTipCircle, or when its picture is missing.
    engine::Sprite* getTipCircle() const { return m_tipCircle; }
    engine::Sprite* getTargetMask() const { return m_targetMask; }
    // The patient picture that carries the target (part space).
    engine::Node* getPart() const { return m_part; }
    // The tool of that tag the tray knows (also after it docked elsewhere), or null once removed.
    engine::Node* getToolByTag(int tag) const;
    // Home of the tool (the scene's formula, taken when it was built); (0, 0) for an unknown tag.
    engine::Vec2 getToolHome(int tag) const;
    // Whether the tool stands in for one whose picture is missing (see createTrayTool).
    bool isStandIn(const engine::Node* tool) const;

protected:
    ToolTray() = default;

    // The current tool was dragged to `p`, its position in part space. The scene tests its target;
    // the default runs the needle steps (moveNeedleStepTool).
    virtual void moveCurrentTool(kit::DraggableSprite* tool, const engine::Vec2& p);
    // The tool reached (−w, y) after actionToolMoveOutScene; it is removed right after this call.
    // The default, with needle steps: the swab gone, the needle becomes current.
    virtual void toolDidLeaveScene(engine::Node* tool);

    // Sets the part (not owned; a child of a content layer) whose space targets and p are in.
    void setPart(engine::Node* part) { m_part = part; }
    // "tip_yuanquan.png" on the part at `at`, z 10, scale 0.8, hidden (opacity 0), pulsing between
    // 1.0 and 0.8 (0.5 s each) until removed. Null when there is no part or no picture.
    engine::Sprite* createTipCircle(const engine::Vec2& at);
    // Opacity 255 or 0; nothing once the circle is gone.
    void setTipCircleOpacity(uint8_t opacity);
    void removeTipCircle();

    // Builds the tool of `spec` into `parent` (the tool layer when null) at its home (or one frame
    // to the right of it), remembers home and pulse, sets this scene as its delegate. When the
    // picture is missing a touchable tool gets an invisible stand-in of no size that plays its own
    // step once it is current (see playsItself), so that no step waits for a tool nobody can see;
    // a plain sprite is left out (null): its scene ends that step itself.
    engine::Node* createTrayTool(const TrayToolSpec& spec, engine::Node* parent = nullptr);
    // A current tool for which this is true is not offered to the player: on the next frame the
    // tray drags it onto standInTarget itself (start, one move there, end), so the scene's own
    // step runs and ends as if a hand had done it. The default: stand-ins.
    virtual bool playsItself(const engine::Node* tool) const { return isStandIn(tool); }
    // Where such a tool is dragged, in part space. The default: the target mask's centre (the
    // tip circle's place without a mask).
    virtual engine::Vec2 standInTarget(const engine::Node* tool) const;
    // Makes `tag` the current tool and calls tipToMoveToolAction on it.
    void makeToolCurrent(int tag);
    // The tool's beckoning pulse, for ever; it replaces a pulse already running (stops nothing else).
    void runToolPulse(engine::Node* tool);
    // The tool's position converted through world space into part space; (0, 0) without a part.
    engine::Vec2 toolPositionInPart(const engine::Node* tool) const;
    // The target mask's bounding box in part space (edges included); empty without a mask.
    engine::Rect getTargetMaskBox() const;
    // Fractions (x, y, w, h) of a box, as a rectangle inside it.
    static engine::Rect innerRect(const engine::Rect& box, float fx, float fy, float fw, float fh);

    // Dab pattern. Inside: fresh drag off, tip circle hidden; the effect pictures' fades resume,
    // or start (fade to `effect.opacity` in `effect.duration`) the first time. Outside: tip circle
    // shown while fresh drag is still set (else hidden); the fades pause.
    void applyDabPattern(bool inside, std::initializer_list<engine::Node*> pictures, const DabEffect& effect);
    // The swab touched the target and is lifted: tip circle hidden, effect started off, the fades
    // resume (they run to their end), touches off, it leaves (actionToolMoveOutScene).
    void finishSwab(kit::DraggableSprite* tool, std::initializer_list<engine::Node*> pictures);
    // Dock pattern steps 2–4: touches off (the drag ends, no end call), moved without being
    // destroyed onto `newParent` with `z` (and `tag` unless −1), placed where it was on screen.
    // The scene then runs its slide to the dock point. Fresh drag and the tip circle are the scene's.
    void dockTool(kit::DraggableSprite* tool, engine::Node* newParent, int z, int tag = -1);
    // A point of the part given as fractions of its size; (0, 0) without a part.
    engine::Vec2 partPoint(engine::Vec2 fractions) const;
    // A picture on the part, anchored at its lower-left corner at `at` (fractions of the part).
    // Owned by the part; null (with a log line) when the picture is missing or there is no part.
    engine::Sprite* addPartPicture(const std::string& picture, int z, engine::Vec2 at);

    // The needle steps, for scenes that have them. `steps` is copied; the stains are children of the
    // part (they live as long as the scene) and may be null where their pictures are missing.
    void useNeedleSteps(const NeedleSteps& steps, engine::Node* stain1, engine::Node* stain2);
    // The current swab, needle or plaster was dragged to `p` (part space): the swab dabs the stains,
    // the needle and the plaster dock once inside the target mask. False for any other tool.
    bool moveNeedleStepTool(kit::DraggableSprite* tool, const engine::Vec2& p);
    // End of a drag in a needle scene: tip circle hidden; a fresh drag goes home; the swab that
    // touched the target leaves while the stains finish their fade.
    void endNeedleStepDrag(kit::DraggableSprite* tool);
    // Just before the needle docks; the default does nothing.
    virtual void needleWillDock(kit::DraggableSprite* needle) { (void)needle; }
    // After the push-in stroke: the scene makes the next tool current. The default does nothing.
    virtual void needlePushedIn(engine::Node* needle) { (void)needle; }
    // True while the player holds the tool.
    static bool isHeld(const engine::Node* tool);

    // Move-to in 0.3 s to the tool's home, then tipToMoveToolAction(tool).
    void actionToolReturnHome(engine::Node* tool);
    // Removes the tool from its parent with clean-up and forgets it.
    void removeTool(engine::Node* tool);

    int32_t m_currentTool = 0;
    // Set when a drag of a tool starts; cleared when the dragged current tool reaches its target.
    // Each tray tool has a flag of its own: a drag call finds it here, and what it leaves here is
    // kept for that tool (between calls it holds the last dragged tool's flag).
    bool m_freshDrag = false;
    // The current swab's effect has been started (from then on paused and resumed, never restarted).
    bool m_effectStarted = false;
    engine::Sprite* m_tipCircle = nullptr;  // child of the part
    engine::Sprite* m_targetMask = nullptr; // child of the part, set by the scene
    engine::Node* m_part = nullptr;         // child of a content layer, set by the scene

private:
    struct TrayTool {
        int tag;
        engine::RefPtr<engine::Node> node; // held so a stale tag never reaches a freed node
        engine::Vec2 home;
        float pulseHigh, pulseLow;
        bool freshDrag = false;
        bool standIn = false;
    };
    // Plays the steps of the tools in m_dueSteps that are still current (scheduled once).
    void playDueSteps(float dt);
    void playStep(kit::DraggableSprite* tool);
    void dockNeedle(kit::DraggableSprite* needle);
    void dockPlaster(kit::DraggableSprite* plaster);
    void plasterDocked(engine::Node* plaster);

    // The tray tools' delegate: passes each drag call on to the scene with the tool's own
    // fresh-drag flag in m_freshDrag, and keeps what the call leaves there. A member of the
    // scene, so it lives exactly as long as the scene the tools call.
    class OwnDrags final : public kit::DraggableSpriteDelegate {
    public:
        explicit OwnDrags(ToolTray& tray) : m_tray(tray) {}
        void didStartMovingSprite(kit::DraggableSprite* tool) override;
        void didMoveSprite(kit::DraggableSprite* tool) override;
        void didEndMovingSprite(kit::DraggableSprite* tool) override;

    private:
        ToolTray& m_tray;
    };
    template <class Call>
    void withOwnFreshDrag(kit::DraggableSprite* tool, Call call);
    const TrayTool* findTool(int tag) const;
    const TrayTool* findTool(const engine::Node* node) const;
    void toolReturnedHome(engine::Node* tool);
    void toolLeftScene(engine::Node* tool);

    std::vector<TrayTool> m_tools;
    bool m_hasNeedleSteps = false;
    NeedleSteps m_needleSteps;
    engine::Node* m_needleStains[2] = {nullptr, nullptr}; // children of the part
    OwnDrags m_ownDrags{*this};
    // Tools that play their own step on the next frame; held so that none is freed meanwhile.
    std::vector<engine::RefPtr<kit::DraggableSprite>> m_dueSteps;
};

} // namespace clinic
