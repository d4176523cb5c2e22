// What the studio's undo can take back: the last strokes, stamps and clean pages of a pen canvas.
//
// The history is a list of segments. A segment starts when a finger goes down on a canvas where no
// finger is drawing (or with a clean page) and keeps a copy of the canvas from just before it; its
// strokes are the ones drawn until every finger is up again. A step is one stroke (or stamp, or
// clean page), counted when it ends, so two fingers drawing at once are two steps in the order
// they lifted. Undoing the only step of a segment puts its copy back; undoing one of several
// fingers' strokes puts the copy back and replays the others' recorded inputs over it.
//
// A segment keeps only what its strokes covered: while it is open it holds a copy of the whole
// canvas; when it closes the copy is cut down to its strokes' bounds (a pixel of margin), and
// within those to where the page had anything drawn before it (outside that, undo clears). At
// most kMaxSegments segments are kept (the oldest is dropped when a new one starts), so undo
// reaches back at least kMaxSegments steps.
//
// Memory, at the canvas's pixels (the window's density): one whole-canvas copy for the segment
// being drawn (or made ahead for the next, DrawPenCanvas::prepareUndoCopy) plus the cut copies.
// At 1080 × 1920 the canvas is 1080 × 1592 pixels, 6.9 MB a whole copy; a stroke across a
// quarter of the page keeps about 1.7 MB, so ten such steps hold 17 MB beside the whole copy.
// The bound is kMaxSegments whole copies (ten clean pages of a page drawn all over, 69 MB).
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

// A block of canvas pixels, lower-left corner (x, y).
struct DrawPixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const DrawPixelBox&) const = default;
};

class DrawUndoHistory : public engine::Ref {
public:
    // For a canvas of pixelsWide × pixelsHigh pixels at pixelsPerUnit pixels a design unit.
    DrawUndoHistory(int pixelsWide, int pixelsHigh, float pixelsPerUnit);

    static constexpr int kMaxSegments = 10;

    // Whether it was made for a canvas of these pixels and density.
    bool fits(int pixelsWide, int pixelsHigh, float pixelsPerUnit) const
    {
        return pixelsWide == m_pixelsWide && pixelsHigh == m_pixelsHigh && pixelsPerUnit == m_pixelsPerUnit;
    }
    // Steps that undo can take back now.
    int getStepCount() const;

    using Event = DrawUndoEvent;
    struct Segment {
        // The canvas just before the segment: all of it while the segment is open; once closed,
        // only `kept` (null when that is empty).
        engine::RefPtr<engine::RenderTexture> before;
        bool closed = false;
        DrawPixelBox area;      // closed: what its strokes covered; undo puts this back
        DrawPixelBox kept;      // closed: the part of `area` that had anything drawn before
        DrawPixelBox inkedBefore;   // where the page had anything drawn when it began
        std::vector<Event> events;                       // dropped once a segment of one step closes
        std::vector<int> steps;                          // serials of its ended steps, in order
    };

    std::deque<Segment>& segments() { return m_segments; }
    // A whole-canvas texture for a new copy: the spare one, or a new one (null if GL cannot make it).
    engine::RenderTexture* takeTexture();
    // Keeps a whole-canvas `texture` for the next copy (one is kept; a cut copy is let go).
    void giveBack(engine::RenderTexture* texture);
    // A texture for a cut copy of w × h pixels at the canvas's density (null if GL cannot make it).
    engine::RenderTexture* makeCut(int w, int h) const;
    // Bytes of texture the kept copies hold (the spare included), for the docs' figures and tests.
    size_t heldBytes() const;
    int nextSerial() { return ++m_serial; }

    // Engine objects the studio keeps between visits: the live histories' canvas copies (kept and
    // spare) and the brushes their recorded strokes use, and the page and pictures made ahead
    // (StudioPictures::heldObjects). A leak check subtracts them, as it does the picture caches: a
    // history legitimately fills up to its cap as a child draws. Debug and sanitizer builds only
    // (0 where the engine does not count its objects).
    static long heldObjects();

    ~DrawUndoHistory() override;

private:
    int m_pixelsWide = 0, m_pixelsHigh = 0;
    float m_pixelsPerUnit = 1;
    std::deque<Segment> m_segments;
    engine::RefPtr<engine::RenderTexture> m_spare;   // a whole-canvas texture, or null
    int m_serial = 0;
};

} // namespace clinic::studio
