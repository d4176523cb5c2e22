// The pen canvas's undo: recording strokes into its DrawUndoHistory, and taking steps back.
#include "game/draw/DrawPenCanvas.h"

#include "engine/core/SceneRunner.h"
#include "engine/render/RenderTexture.h"
#include "game/draw/Brush.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/Singleton.h"
#include "game/draw/DrawUndoHistory.h"
#include "game/draw/ResourcesLoader.h"
#include "game/draw/StudioPictures.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace clinic::studio {
namespace {

using engine::RenderTexture;
using engine::Vec2;

// Copies the whole of `from` over `to` pixel for pixel (both canvas-sized).
void copyWhole(RenderTexture* to, RenderTexture* from)
{
    if (to && from) to->copyPixels(*from, 0, 0, from->getPixelsWide(), from->getPixelsHigh(), 0, 0);
}

DrawPixelBox intersect(const DrawPixelBox& a, const DrawPixelBox& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The state of lrand48's generator, left as it was.
void readSeed(unsigned short out[3])
{
    unsigned short probe[3] = {0, 0, 0};
    const unsigned short* old = seed48(probe);
    std::copy(old, old + 3, out);
    seed48(out);
}

bool drawsByChance(const Brush* brush)
{
    const BrushKind* kind = brush ? brushKindOf(brush->getBrushType()) : nullptr;
    return kind && kind->randomRotation;
}

bool takesRandomColors(const Brush* brush)
{
    const BrushKind* kind = brush ? brushKindOf(brush->getBrushType()) : nullptr;
    return kind && kind->randomColor;
}

// Puts the generator where it was when `event` was drawn.
void setChance(const DrawUndoEvent& event)
{
    if (!drawsByChance(event.brush.get())) return;
    unsigned short seed[3] = {event.seed[0], event.seed[1], event.seed[2]};
    seed48(seed);
}

} // namespace

// --- DrawUndoHistory ---

namespace {

// Every live history, for heldObjects(); the engine's thread only.
std::vector<const DrawUndoHistory*>& liveHistories()
{
    static std::vector<const DrawUndoHistory*> histories;
    return histories;
}

// The engine objects a canvas copy is made of: the render texture, its texture and its sprite.
long objectsIn(const RenderTexture* copy)
{
    return copy ? 1 + (copy->getTexture() ? 1 : 0) + (copy->getSprite() ? 1 : 0) : 0;
}

} // namespace

DrawUndoHistory::DrawUndoHistory(int pixelsWide, int pixelsHigh, float pixelsPerUnit)
    : m_pixelsWide(pixelsWide), m_pixelsHigh(pixelsHigh), m_pixelsPerUnit(pixelsPerUnit)
{
    liveHistories().push_back(this);
}

DrawUndoHistory::~DrawUndoHistory()
{
    auto& live = liveHistories();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

long DrawUndoHistory::heldObjects()
{
    if (engine::Ref::liveObjects() < 0) return 0;
    long held = 0;
    for (const DrawUndoHistory* history : liveHistories()) {
        std::vector<const Brush*> brushes;
        for (const Segment& segment : history->m_segments)
            for (const Event& event : segment.events)
                if (event.brush && std::find(brushes.begin(), brushes.end(), event.brush.get()) == brushes.end())
                    brushes.push_back(event.brush.get());
        for (const Segment& segment : history->m_segments) held += objectsIn(segment.before.get());
        held += objectsIn(history->m_spare.get());
        held += long(brushes.size());
    }
    return held + StudioPictures::heldObjects();
}

int DrawUndoHistory::getStepCount() const
{
    int count = 0;
    for (const Segment& segment : m_segments) count += static_cast<int>(segment.steps.size());
    return count;
}

size_t DrawUndoHistory::heldBytes() const
{
    auto bytes = [](const RenderTexture* t) { return t ? size_t(t->getPixelsWide()) * size_t(t->getPixelsHigh()) * 4 : 0; };
    size_t held = bytes(m_spare.get());
    for (const Segment& segment : m_segments) held += bytes(segment.before.get());
    return held;
}

RenderTexture* DrawUndoHistory::takeTexture()
{
    if (m_spare) {
        RenderTexture* texture = m_spare.get();
        texture->retain();
        m_spare.reset();
        texture->releaseAtFrameEnd();
        return texture;
    }
    return makeCut(m_pixelsWide, m_pixelsHigh);
}

void DrawUndoHistory::giveBack(RenderTexture* texture)
{
    if (texture && !m_spare && texture->getPixelsWide() == m_pixelsWide && texture->getPixelsHigh() == m_pixelsHigh)
        m_spare.reset(texture);
}

RenderTexture* DrawUndoHistory::makeCut(int w, int h) const
{
    return engine::make<RenderTexture>(w, h, engine::Texture::PixelFormat::RGBA8888, m_pixelsPerUnit);
}

// --- recording ---

void DrawPenCanvas::startSegment()
{
    m_recording = false;
    if (!m_undoHistory || !m_renderTexture) return;
    auto& segments = m_undoHistory->segments();
    if (segments.size() >= size_t(DrawUndoHistory::kMaxSegments)) {
        m_undoHistory->giveBack(segments.front().before.get());
        segments.pop_front();
    }
    m_touched = engine::Rect();
    m_touchedAny = false;
    engine::RefPtr<RenderTexture> copy;
    if (!m_inkedAny) {
        // A blank page needs no copy: undo clears what the segment drew.
    } else if (m_readyCopy && m_readyCopyFresh) {
        copy = m_readyCopy;
    } else {
        copy.reset(m_undoHistory->takeTexture());
        if (!copy) {
            // Without a copy nothing before this point could be shown again: start over from here.
            segments.clear();
            return;
        }
        copyWhole(copy.get(), m_renderTexture);
    }
    m_readyCopy.reset();
    m_readyCopyFresh = false;
    DrawUndoHistory::Segment segment;
    segment.before = copy;
    segment.inkedBefore = m_inkedAny ? pixelsOf(m_inked) : DrawPixelBox{};
    segments.push_back(std::move(segment));
    m_recording = true;
}

void DrawPenCanvas::record(int kind, const Stroke& stroke, const Vec2& from, const Vec2& to, bool drawn)
{
    if (!m_recording || m_replaying) return;
    if (!drawn) {
        // Before the input draws: what chance it will use.
        if (drawsByChance(m_brush)) readSeed(m_seedBefore);
        return;
    }
    DrawUndoHistory::Segment& segment = m_undoHistory->segments().back();
    DrawUndoEvent event;
    event.kind = static_cast<DrawUndoEvent::Kind>(kind);
    event.stroke = stroke.serial;
    event.from = from;
    event.to = to;
    if (kind != DrawUndoEvent::End) {
        event.brush.reset(m_brush);
        if (drawsByChance(m_brush)) std::copy(m_seedBefore, m_seedBefore + 3, event.seed);
        if (takesRandomColors(m_brush)) event.color = m_lastRandomColor;
    }
    segment.events.push_back(std::move(event));
    if (kind == DrawUndoEvent::End) segment.steps.push_back(stroke.serial);
}

void DrawPenCanvas::closeSegmentIfQuiet()
{
    if (!m_recording || !m_strokes.empty()) return;
    m_recording = false;
    DrawUndoHistory::Segment& segment = m_undoHistory->segments().back();
    // One step is taken back by its copy alone.
    if (segment.steps.size() == 1) {
        segment.events.clear();
        segment.events.shrink_to_fit();
    }
    cutSegment(segment);
}

void DrawPenCanvas::cutSegment(DrawUndoHistory::Segment& segment)
{
    segment.closed = true;
    segment.area = m_touchedAny ? pixelsOf(m_touched) : DrawPixelBox{};
    segment.kept = intersect(segment.area, segment.inkedBefore);
    engine::RefPtr<RenderTexture> whole = segment.before;
    segment.before.reset();
    if (!segment.kept.empty()) {
        const DrawPixelBox& k = segment.kept;
        if (k == DrawPixelBox{0, 0, m_pixelsWide, m_pixelsHigh}) {
            segment.before = whole;   // all of it: keep the whole copy as it is
            return;
        }
        segment.before.reset(m_undoHistory->makeCut(k.w, k.h));
        if (!segment.before || !segment.before->copyPixels(*whole, k.x, k.y, k.w, k.h, 0, 0)) {
            // No room for the cut: the whole copy serves.
            segment.before = whole;
            segment.kept = {0, 0, m_pixelsWide, m_pixelsHigh};
            segment.area = segment.kept;
            return;
        }
    }
    m_undoHistory->giveBack(whole.get());
}

void DrawPenCanvas::restore(const DrawUndoHistory::Segment& segment)
{
    const DrawPixelBox& a = segment.area;
    if (!segment.closed) {
        // Open: the whole page as it was, a blank one when it has no copy.
        if (segment.before)
            copyWhole(m_renderTexture, segment.before.get());
        else
            m_renderTexture->clear(0, 0, 0, 0);
        return;
    }
    if (a.empty()) return;
    if (!(segment.kept == a)) {
        // Nothing was drawn there before: clear the area (blending off, so the clear replaces).
        const float d = m_pixelsPerUnit;
        m_renderTexture->begin();
        engine::SceneRunner::instance()->getRenderer()->drawSolidRect(
            engine::AffineTransform::identity(), engine::Rect(a.x / d, a.y / d, a.w / d, a.h / d), engine::Rgba{0, 0, 0, 0},
            engine::BlendFunc::kDisable);
        m_renderTexture->end();
    }
    if (segment.before && !segment.kept.empty())
        m_renderTexture->copyPixels(*segment.before, 0, 0, segment.kept.w, segment.kept.h, segment.kept.x, segment.kept.y);
    // What came back may be ink the page had before a clean page.
    if (!segment.kept.empty()) {
        const float d = m_pixelsPerUnit;
        noteInk(engine::Rect(segment.kept.x / d, segment.kept.y / d, segment.kept.w / d, segment.kept.h / d));
    }
}

engine::Rgb DrawPenCanvas::nextRandomColor()
{
    if (m_replaying) return m_replaying->color;
    m_lastRandomColor = Singleton<ResourcesLoader>::instance()->randomColor();
    return m_lastRandomColor;
}

void DrawPenCanvas::prepareUndoCopy()
{
    // A blank page needs no copy (startSegment makes none).
    if (m_readyCopyFresh || !m_inkedAny || !m_strokes.empty() || !m_undoHistory || !m_renderTexture) return;
    if (!m_readyCopy) m_readyCopy.reset(m_undoHistory->takeTexture());
    if (!m_readyCopy) return;
    copyWhole(m_readyCopy.get(), m_renderTexture);
    m_readyCopyFresh = true;
}

void DrawPenCanvas::update(float)
{
    // The stamps queued since the last frame go to GL before the frame draws the window, in a
    // pass of their own, rather than in the middle of the window's drawing.
    drawQueuedStamps();
    // Not in the first frames on the stage, which open the studio: a stroke begun before then
    // copies the page itself.
    if (m_framesOnStage < kFramesBeforeCopies) {
        ++m_framesOnStage;
        return;
    }
    prepareUndoCopy();
}

void DrawPenCanvas::drawQueuedStamps()
{
    if (m_renderTexture) m_renderTexture->drawQueued();
    if (m_auxRenderTexture) m_auxRenderTexture->drawQueued();
    for (RenderTexture* aux : m_extraAuxTextures) aux->drawQueued();
}

bool DrawPenCanvas::isRunning(int serial) const
{
    for (const Stroke& stroke : m_strokes)
        if (stroke.serial == serial) return true;
    return false;
}

// --- taking back ---

bool DrawPenCanvas::canUndo() const { return m_undoHistory && m_undoHistory->getStepCount() > 0; }

void DrawPenCanvas::undo()
{
    if (!m_undoHistory || !m_renderTexture) return;
    m_readyCopyFresh = false;
    auto& segments = m_undoHistory->segments();
    // The step that ended last is in the last segment that has an ended step; a later segment
    // can only hold strokes still running.
    int k = static_cast<int>(segments.size()) - 1;
    while (k >= 0 && segments[size_t(k)].steps.empty()) --k;
    if (k < 0) return;
    DrawUndoHistory::Segment& segment = segments[size_t(k)];
    const int serial = segment.steps.back();
    segment.steps.pop_back();
    std::erase_if(segment.events, [serial](const DrawUndoEvent& e) { return e.stroke == serial; });

    // The canvas as it was before the segment, the segment's other inputs over it, and every
    // later segment again from there. A later segment is one still being drawn: its whole copy
    // is the page under the running strokes, on which the segment's part goes back.
    if (size_t(k) + 1 < segments.size()) restore(segments[size_t(k) + 1]);
    for (size_t j = size_t(k); j < segments.size(); ++j) {
        if (j == size_t(k)) {
            restore(segments[j]);
        } else {
            // An open segment: its whole copy is the page as it now is under its strokes.
            DrawUndoHistory::Segment& open = segments[j];
            if (!open.before) open.before.reset(m_undoHistory->takeTexture());
            copyWhole(open.before.get(), m_renderTexture);
            open.inkedBefore = m_inkedAny ? pixelsOf(m_inked) : DrawPixelBox{};
        }
        replay(segments[j].events);
    }
    if (segment.steps.empty() && segment.events.empty()) {
        m_undoHistory->giveBack(segment.before.get());
        segments.erase(segments.begin() + k);
        if (size_t(k) == segments.size()) m_recording = false;
    }
}

void DrawPenCanvas::replay(const std::vector<DrawUndoEvent>& events)
{
    if (events.empty()) return;
    // The live pen and chance come back afterwards exactly as they were.
    engine::RefPtr<Brush> brush(m_brush);
    engine::RefPtr<engine::Sprite> sprites[3] = {m_brushSprite1, m_brushSprite2, m_brushSprite3};
    unsigned short seed[3];
    readSeed(seed);

    // Strokes that ended get an aux texture of their own while they replay; a running stroke's
    // inner lines are still in its own aux texture, so only its main part is drawn again.
    std::map<int, RenderTexture*> auxOf;
    std::vector<RenderTexture*> taken;
    for (const DrawUndoEvent& event : events) {
        m_replaying = &event;
        switch (event.kind) {
        case DrawUndoEvent::Clear:
            m_renderTexture->clear(0, 0, 0, 0);
            break;
        case DrawUndoEvent::Begin: {
            RenderTexture* aux = nullptr;
            if (!isRunning(event.stroke) && drawsInnerLines(event.brush.get()) && (aux = freeAux(taken))) {
                auxOf[event.stroke] = aux;
                taken.push_back(aux);
            }
            setBrush(event.brush.get());
            setChance(event);
            beginStroke(event.to, aux);
            break;
        }
        case DrawUndoEvent::Move: {
            auto found = auxOf.find(event.stroke);
            setBrush(event.brush.get());
            setChance(event);
            continueStroke(event.from, event.to, found == auxOf.end() ? nullptr : found->second);
            break;
        }
        case DrawUndoEvent::End: {
            auto found = auxOf.find(event.stroke);
            if (found == auxOf.end()) break;
            mergeAux(found->second);
            std::erase(taken, found->second);
            auxOf.erase(found);
            break;
        }
        }
    }
    m_replaying = nullptr;
    engine::assignRetained(m_brush, brush.get());
    setBrushSprite1(sprites[0].get());
    setBrushSprite2(sprites[1].get());
    setBrushSprite3(sprites[2].get());
    seed48(seed);
}

void DrawPenCanvas::finishStrokes()
{
    while (!m_strokes.empty()) endStroke(m_strokes.front().touchId);
}

void DrawPenCanvas::cleanPage()
{
    finishStrokes();
    if (!m_renderTexture) return;
    startSegment();
    if (m_recording) {
        DrawUndoHistory::Segment& segment = m_undoHistory->segments().back();
        DrawUndoEvent event;
        event.kind = DrawUndoEvent::Clear;
        event.stroke = m_undoHistory->nextSerial();
        segment.steps.push_back(event.stroke);
        m_recording = false;   // one step, taken back by its copy: no inputs to keep
        m_touched = engine::Rect(0, 0, m_contentSize.width, m_contentSize.height);
        m_touchedAny = true;
        cutSegment(segment);
    }
    m_inkedAny = false;
    m_readyCopyFresh = false;
    m_renderTexture->clear(0, 0, 0, 0);
    if (m_auxRenderTexture) m_auxRenderTexture->clear(0, 0, 0, 0);
    for (RenderTexture* aux : m_extraAuxTextures) aux->clear(0, 0, 0, 0);
}

void DrawPenCanvas::setUndoHistory(DrawUndoHistory* history)
{
    finishStrokes();
    m_recording = false;
    // A copy made for the old history's textures belongs with them.
    m_readyCopy.reset();
    m_readyCopyFresh = false;
    if (history && history->fits(m_pixelsWide, m_pixelsHigh, m_pixelsPerUnit))
        m_undoHistory.reset(history);
    else
        m_undoHistory.reset(engine::make<DrawUndoHistory>(m_pixelsWide, m_pixelsHigh, m_pixelsPerUnit));
}

} // namespace clinic::studio
