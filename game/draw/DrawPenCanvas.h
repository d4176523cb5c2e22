// The drawing surface of the studio: a sprite holding two render textures, into which every
// finger stroke is drawn by stamping one to three brush sprites along its path.
//
// The main texture keeps the drawing; the aux texture, drawn above it, takes the inner lines of
// the current stroke (the double-colour pen's inside, the light pen's centre) so the same stroke's
// wide outer stamps never cover them. The aux texture is merged into the main one, and cleared,
// when the finger lifts. An aux texture is hidden while it is empty (between the strokes that
// use it), so the frame does not draw it. Stamps are queued in their texture and drawn in one go
// when the frame shows the canvas (RenderTexture::queueNode): a move binds no framebuffer.
//
// Coordinates: touch points are taken in scene coordinates and used unchanged as positions in the
// textures (design units), so the canvas must sit with its lower-left corner at the scene origin.
// The textures hold pixelsPerUnit pixels a unit: the studio makes them at the window's density, so
// a stroke is as sharp as the screen; sizes, positions and the brushes stay in design units. The owner registers it as a standard (multi-touch) delegate; it unregisters
// itself on leaving the stage.
//
// Fingers: each finger draws a stroke of its own, from its own last point, so two children can
// draw at once without a line joining their fingers. A second finger's inner lines go to an aux
// texture of its own (made when first needed, kept for later strokes), so each stroke keeps its
// inner line above its own outer stamps until that finger lifts. At most kMaxFingers strokes run
// at once; further fingers draw nothing.
//
// Undo: every stroke, stamp and clean page is a step of the canvas's DrawUndoHistory (see there
// for what is kept and what it costs). undo() takes back the step that ended last.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/draw/DrawUndoHistory.h"

#include <vector>

namespace engine {
class Node;
class RenderTexture;
} // namespace engine

namespace clinic::studio {

class Brush;

class DrawPenCanvas : public engine::Sprite, public engine::MultiTouchHandler {
public:
    DrawPenCanvas();

    static constexpr int kMaxFingers = 5;

    ~DrawPenCanvas() override;

    virtual Brush* getBrush() const { return m_brush; }
    // Retains the brush and builds the brush sprites for its kind; the brush already held does
    // nothing (its sprites are not rebuilt). A null brush is ignored.
    virtual void setBrush(Brush* brush);

    // Each new touch starts its stroke with the first stamp; one that begins outside the canvas
    // (on the bar above it) draws nothing.
    void onTouchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    // Each touch's stroke runs on from its own last point. A touch whose start this canvas did not
    // see draws nothing (it was another handler's). The stamp draws nothing on moves.
    void onTouchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    // Each touch's stroke ends: its aux texture is merged into the main one and cleared. An empty
    // set ends every stroke (and merges the aux texture of touchBeganAtPoint's stroke).
    void onTouchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    // As an end: what the finger drew stays, and its stroke is over.
    void onTouchesCancelled(const engine::TouchSet& touches, engine::Event* event) override;

    // The sprites the current brush stamps; never in the scene graph. Retained by their setters.
    virtual engine::Sprite* getBrushSprite1() const { return m_brushSprite1; }
    virtual void setBrushSprite1(engine::Sprite* sprite);
    virtual engine::Sprite* getBrushSprite2() const { return m_brushSprite2; }
    virtual void setBrushSprite2(engine::Sprite* sprite);
    virtual engine::Sprite* getBrushSprite3() const { return m_brushSprite3; }
    virtual void setBrushSprite3(engine::Sprite* sprite);
    // Children of the canvas; the setters only store.
    virtual engine::RenderTexture* getRenderTexture() const { return m_renderTexture; }
    virtual void setRenderTexture(engine::RenderTexture* texture) { m_renderTexture = texture; }
    // The first aux texture, made on first use (the first stroke with inner lines, or this call).
    virtual engine::RenderTexture* getAuxRenderTexture() const;
    virtual void setAuxRenderTexture(engine::RenderTexture* texture) { m_auxRenderTexture = texture; }

    using engine::Sprite::init;
    // A canvas of about width × height design units at `pixelsPerUnit` pixels a unit (whole
    // pixels: the content size is the pixels ÷ pixelsPerUnit), with a grey normal pen. Refused
    // when the render textures cannot be made.
    virtual bool init(float width, float height, float pixelsPerUnit = 1.0f);
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    float getPixelsPerUnit() const { return m_pixelsPerUnit; }

    // Paints `node` once into the main texture, centred on the canvas (the node is moved there,
    // not added). Null does nothing.
    void setStartNode(engine::Node* node);
    // The same with the node placed at `position` (canvas units) instead. A render texture of the
    // canvas's density whose corner lands on a whole pixel, painted on an untouched canvas, is
    // copied pixel for pixel.
    void setStartNode(engine::Node* node, const engine::Vec2& position);
    // Clears both textures to (r, g, b, a), components 0–1. Not a step: the history is forgotten.
    void clear(float r, float g, float b, float a);

    // --- undo ---
    // Whether there is a step to take back.
    bool canUndo() const;
    // Takes back the step that ended last (a stroke, a stamp or a clean page): the canvas shows
    // what it showed before that step, with every other step still in place, fingers still
    // drawing included. Nothing to take back does nothing.
    void undo();
    // Ends every stroke, then clears the drawing: one step, which undo takes back.
    void cleanPage();
    // Ends every running stroke as its finger lifting would (aux merged, a step each).
    void finishStrokes();
    // Counted; never null after init.
    DrawUndoHistory* getUndoHistory() const { return m_undoHistory.get(); }
    // Continues `history` (an earlier visit's, whose last state this canvas now shows) when it was
    // made for a canvas of these pixels and density; otherwise, or for null, starts a new one.
    void setUndoHistory(DrawUndoHistory* history);
    // While no finger draws, copies the canvas for the next stroke's undo step, so that a stroke
    // does not copy it when it begins. The canvas does it every frame while on the stage from its
    // fourth frame there (at most one copy after each change; none of a blank page); a stroke that
    // begins before it has run copies then.
    void prepareUndoCopy();

    // A stroke, in canvas (= scene) coordinates: the first stamp, then segments from the last
    // point. The inner lines go to the first aux texture.
    void touchBeganAtPoint(const engine::Vec2& point);
    void touchMovedAtPoint(const engine::Vec2& from, const engine::Vec2& to);
    // Stamps `sprite` along from → to into the texture bound now: one stamp per whole unit of
    // distance at step 1, the first at `from`, none at `to` (the next segment starts there); a
    // segment shorter than one unit gets one stamp at `from`. A step below 1 is taken as 1.
    // `randomRotation` turns the sprite to a random angle before each stamp; `points`, if given,
    // receives every stamp's position.
    void drawLine(const engine::Vec2& from, const engine::Vec2& to, engine::Sprite* sprite, int step,
                  bool randomRotation, std::vector<engine::Vec2>* points = nullptr);

    // Where the latest stroke continues from; (0, 0) while no stroke runs.
    const engine::Vec2& getLastPoint() const { return m_lastPoint; }

    // Whether what the canvas shows is its main texture alone (every aux texture empty and
    // hidden, nothing tinted or faded), so its pixels may be copied for the whole canvas.
    bool isOnlyMainTextureShown() const;

    // Draws the stamps queued in the canvas's textures now (the frame does it in update).
    void drawQueuedStamps();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    // One finger's stroke; `aux` is one of the canvas's aux textures (a child).
    struct Stroke {
        int touchId = 0;
        engine::Vec2 lastPoint;
        engine::RenderTexture* aux = nullptr;
        int serial = 0;      // its name in the undo history
    };
    // A new stroke of `touchId` from `point` (none when kMaxFingers run or no aux can be had).
    void startStroke(int touchId, const engine::Vec2& point);
    void moveStroke(Stroke& stroke, const engine::Vec2& to);
    // The first stamp and the segments of a stroke whose inner lines go to `aux`.
    void beginStroke(const engine::Vec2& point, engine::RenderTexture* aux);
    void continueStroke(const engine::Vec2& from, const engine::Vec2& to, engine::RenderTexture* aux);
    // Merges `aux` into the main texture, clears and hides it; a hidden (empty) one is left alone.
    void mergeAux(engine::RenderTexture* aux);
    // Shows `aux`: a stroke is about to draw into it.
    static void useAux(engine::RenderTexture* aux);
    Stroke* strokeOf(int touchId);
    // Ends and forgets the stroke of `touchId`, if there is one.
    void endStroke(int touchId);
    // An aux texture no running stroke uses and not in `taken` (made and added above the others
    // if all are taken), or null when the texture cannot be made.
    engine::RenderTexture* freeAux(const std::vector<engine::RenderTexture*>& taken = {});

    // Undo (DrawPenCanvasUndo.cpp): a new segment (a copy of the canvas first), one input
    // recorded, a segment closing when the last finger lifts, and a replay of recorded inputs
    // over the main texture.
    void startSegment();
    void record(int kind, const Stroke& stroke, const engine::Vec2& from, const engine::Vec2& to, bool drawn);
    void closeSegmentIfQuiet();
    void replay(const std::vector<DrawUndoEvent>& events);
    bool isRunning(int serial) const;
    // The random-colour pen's colour for the input being drawn (the recorded one in a replay).
    engine::Rgb nextRandomColor();

    // The sprite of the current brush's layer `layer` (0–2), or null.
    engine::Sprite* layerSprite(int layer) const;
    // Places `sprite` at `point` and queues it in `texture` (see RenderTexture::queueNode).
    void stamp(engine::RenderTexture* texture, engine::Sprite* sprite, const engine::Vec2& point);
    // drawLine's stamps queued in `target`; a null target draws them into the texture bound now.
    void stampLine(engine::RenderTexture* target, const engine::Vec2& from, const engine::Vec2& to,
                   engine::Sprite* sprite, int step, bool randomRotation, std::vector<engine::Vec2>* points = nullptr);
    // Touch location (view) in scene coordinates.
    static engine::Vec2 toScene(const engine::Vec2& viewPoint);
    // Whether `brush` draws lines into an aux texture.
    static bool drawsInnerLines(const Brush* brush);
    // The first aux texture, made (hidden, a child) when missing; null if GL cannot make it.
    engine::RenderTexture* ensureAux();
    // A transparent render texture of the canvas's pixels, centred on it (not added).
    engine::RenderTexture* makeLayerTexture() const;
    // What a stamp of `sprite` as placed now covers (for undo's cut copies and the inked bounds).
    void noteStamp(engine::Sprite* sprite);
    // `box` (canvas units) may hold ink from now on.
    void noteInk(const engine::Rect& box);
    // Canvas pixels covering a rectangle of canvas units, a pixel of margin, clipped to the canvas.
    DrawPixelBox pixelsOf(const engine::Rect& units) const;
    // Undo (DrawPenCanvasUndo.cpp): puts a closed segment's copy back, and cuts a closing one's.
    void restore(const DrawUndoHistory::Segment& segment);
    void cutSegment(DrawUndoHistory::Segment& segment);

    Brush* m_brush = nullptr;                       // strong
    engine::Sprite* m_brushSprite1 = nullptr;       // strong
    engine::Sprite* m_brushSprite2 = nullptr;       // strong
    engine::Sprite* m_brushSprite3 = nullptr;       // strong
    engine::RenderTexture* m_renderTexture = nullptr;     // child
    engine::RenderTexture* m_auxRenderTexture = nullptr;  // child, drawn above the main one
    engine::Vec2 m_lastPoint;
    int m_pixelsWide = 0, m_pixelsHigh = 0;
    float m_pixelsPerUnit = 1;
    engine::Rect m_touched;                       // units the open segment's stamps covered
    bool m_touchedAny = false;
    engine::Rect m_inked;                         // units that may hold ink (grows; a clear empties it)
    bool m_inkedAny = false;
    std::vector<Stroke> m_strokes;                          // the fingers down, in order of arrival
    std::vector<engine::RenderTexture*> m_extraAuxTextures; // children, for the second finger on
    engine::RefPtr<DrawUndoHistory> m_undoHistory;
    bool m_recording = false;                     // a segment is open for the running strokes
    const DrawUndoEvent* m_replaying = nullptr;   // the input a replay draws now, else null
    engine::Rgb m_lastRandomColor;
    unsigned short m_seedBefore[3] = {};           // the generator's state before the live input
    engine::RefPtr<engine::RenderTexture> m_readyCopy;   // prepareUndoCopy's copy of the main texture
    bool m_readyCopyFresh = false;                // it still shows what the main texture shows
    bool m_looseAux = false;                      // touchMovedAtPoint drew without a stroke
    static constexpr int kFramesBeforeCopies = 3;
    int m_framesOnStage = 0;                      // counted up to kFramesBeforeCopies
};

} // namespace clinic::studio
