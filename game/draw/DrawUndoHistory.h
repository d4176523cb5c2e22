// What the studio's undo can take back: the last strokes, stamps and clean pages of a pen canvas.
//
// The history is a list of segments. A segment starts when a finger goes down on a canvas where no
// finger is drawing (or with a clean page) and keeps a copy of the canvas from just before it; its
// strokes are the ones drawn until every finger is up again. A step is one stroke (or stamp, or
// clean page), counted when it ends, so two fingers drawing at once are two steps in the order
// they lifted. Undoing the only step of a segment puts its copy back; undoing one of several
// fingers' strokes puts the copy back and replays the others' recorded inputs over it.
//
// At most kMaxSegments copies are kept (the oldest is dropped when a new segment starts), so undo
// reaches back at least kMaxSegments steps. A copy is one canvas-sized RGBA texture: at 1080 ×
// 1920 the canvas is 320 × 471 units (one pixel each), 0.6 MB, so a full history holds 6 MB; the
// canvas keeps one more, made ahead in the frame after a stroke (DrawPenCanvas::prepareUndoCopy).
//
// The history outlives a studio visit inside the doodle the studio hands back (DrawDoodle), so
// the next visit of the same game can take back the earlier visit's steps too.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "game/draw/Brush.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace clinic::studio {

// One recorded input of a stroke, replayed with the same brush and the same chance.
struct DrawUndoEvent {
    enum Kind : uint8_t { Begin, Move, End, Clear };
    Kind kind = Begin;
    int stroke = 0;                 // serial of the stroke (not the touch id, which comes back)
    engine::Vec2 from, to;          // Begin: `to` only
    engine::RefPtr<Brush> brush;    // the brush the input drew with
    engine::Rgb color;          // the random-colour pen's colour for this input
    unsigned short seed[3] = {};    // the generator's state before the input (the chalk's turns)
};

class DrawUndoHistory : public engine::Ref {
public:
    static constexpr int kMaxSegments = 10;

    // Autoreleased. `canvasSize` is the size (units = pixels) of the canvas it belongs to.
    static DrawUndoHistory* create(const engine::Size& canvasSize);

    const engine::Size& getCanvasSize() const { return m_canvasSize; }
    // Steps that undo can take back now.
    int getStepCount() const;

    using Event = DrawUndoEvent;
    struct Segment {
        engine::RefPtr<engine::RenderTexture> before;   // the canvas just before the segment
        std::vector<Event> events;                       // dropped once a segment of one step closes
        std::vector<int> steps;                          // serials of its ended steps, in order
    };

    std::deque<Segment>& segments() { return m_segments; }
    // A canvas-sized texture for a new copy: a spare one, or a new one (null if GL cannot make it).
    engine::RenderTexture* takeTexture();
    // Keeps `texture` for the next copy.
    void giveBack(engine::RenderTexture* texture);
    int nextSerial() { return ++m_serial; }

    // Engine objects the live histories hold for undo: their canvas copies (kept and spare) and
    // the brushes their recorded strokes use. A leak check subtracts them, as it does the picture
    // caches: a history legitimately fills up to its cap as a child draws. Debug and sanitizer
    // builds only (0 where the engine does not count its objects).
    static long heldObjects();

    ~DrawUndoHistory() override;

private:
    explicit DrawUndoHistory(const engine::Size& canvasSize);

    engine::Size m_canvasSize;
    std::deque<Segment> m_segments;
    std::vector<engine::RefPtr<engine::RenderTexture>> m_spare;   // at most kMaxSegments with the copies
    int m_serial = 0;
};

} // namespace clinic::studio
