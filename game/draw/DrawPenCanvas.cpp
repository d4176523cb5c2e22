#include "game/draw/DrawPenCanvas.h"
#include "game/draw/DrawUndoHistory.h"

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/render/RenderTexture.h"
#include "game/draw/Brush.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/Singleton.h"
#include "game/draw/ResourcesLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace clinic::studio {
namespace {

using engine::BlendFunc;
using engine::Rgb;
using engine::RenderTexture;
using engine::Sprite;
using engine::Vec2;

// Source-over for premultiplied colours: the stamp is added to the destination scaled by one minus
// its alpha, so a half-opaque stamp keeps half of what was there.
constexpr BlendFunc kOver{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha};
// Keeps the destination scaled by one minus the brush's alpha and adds nothing: a hole.
constexpr BlendFunc kErase{BlendFunc::kZero, BlendFunc::kOneMinusSrcAlpha};

// The colour of the pen a canvas starts with, until its owner hands it the real brush.
constexpr Rgb kDefaultPenColor{166, 166, 166};

// A non-negative 31-bit pseudo-random number as an angle in degrees.
float randomAngle() { return static_cast<float>(lrand48()); }

// A brush sprite: a picture (or, for stamps, an atlas frame), scale, tint and blend. Null (logged
// by the engine) when the picture is missing.
Sprite* brushSprite(Sprite* sprite, float scale, const Rgb* color, BlendFunc blend, bool resetRotation = true)
{
    if (!sprite) return nullptr;
    sprite->setScale(scale);
    if (color) sprite->setColor(*color);
    sprite->setBlendFunc(blend);
    if (resetRotation) sprite->setRotation(0);
    return sprite;
}

// The smallest rectangle holding both.
engine::Rect unite(const engine::Rect& a, const engine::Rect& b)
{
    const float x0 = std::min(a.getMinX(), b.getMinX()), y0 = std::min(a.getMinY(), b.getMinY());
    const float x1 = std::max(a.getMaxX(), b.getMaxX()), y1 = std::max(a.getMaxY(), b.getMaxY());
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Whole pixels in `units` at `pixelsPerUnit`; a product that misses a whole number by float error
// (471.89 units × 3.375) counts as that number.
int wholePixels(float units, float pixelsPerUnit)
{
    return static_cast<int>(std::floor(units * pixelsPerUnit + 1e-3f));
}

} // namespace

DrawPenCanvas::DrawPenCanvas() = default;

DrawPenCanvas::~DrawPenCanvas()
{
    engine::SceneRunner::instance()->getTouchDispatcher()->removeDelegate(
        static_cast<engine::MultiTouchHandler*>(this));
    if (m_brush) m_brush->release();
    if (m_brushSprite1) m_brushSprite1->release();
    if (m_brushSprite2) m_brushSprite2->release();
    if (m_brushSprite3) m_brushSprite3->release();
}

RenderTexture* DrawPenCanvas::makeLayerTexture() const
{
    RenderTexture* texture = engine::make<RenderTexture>(m_pixelsWide, m_pixelsHigh,
                                                         engine::Texture::PixelFormat::RGBA8888, m_pixelsPerUnit);
    if (texture) texture->setPosition(Vec2(m_contentSize.width * 0.5f, m_contentSize.height * 0.5f));
    return texture;
}

bool DrawPenCanvas::init(float width, float height, float pixelsPerUnit)
{
    if (!Sprite::init() || !(pixelsPerUnit > 0)) return false;
    m_pixelsPerUnit = pixelsPerUnit;
    m_pixelsWide = wholePixels(width, pixelsPerUnit);
    m_pixelsHigh = wholePixels(height, pixelsPerUnit);
    setContentSize(engine::Size(float(m_pixelsWide) / pixelsPerUnit, float(m_pixelsHigh) / pixelsPerUnit));

    // The aux texture is made when a brush with inner lines first needs it: most pages never do.
    RenderTexture* main = makeLayerTexture();
    if (!main) {
        engine::log("pen canvas: cannot make %d x %d render textures", m_pixelsWide, m_pixelsHigh);
        return false;
    }
    addChild(main);
    setRenderTexture(main);

    NormalPen* pen = engine::make<NormalPen>();
    pen->setColor(kDefaultPenColor);
    setBrush(pen);
    m_undoHistory.reset(engine::make<DrawUndoHistory>(m_pixelsWide, m_pixelsHigh, m_pixelsPerUnit));

    m_lastPoint = Vec2();
    return true;
}

void DrawPenCanvas::setBrushSprite1(Sprite* sprite) { engine::assignRetained(m_brushSprite1, sprite); }
void DrawPenCanvas::setBrushSprite2(Sprite* sprite) { engine::assignRetained(m_brushSprite2, sprite); }
void DrawPenCanvas::setBrushSprite3(Sprite* sprite) { engine::assignRetained(m_brushSprite3, sprite); }

void DrawPenCanvas::setBrush(Brush* brush)
{
    if (!brush || brush == m_brush) return;
    engine::assignRetained(m_brush, brush);

    Sprite* made[kMaxBrushLayers] = {};
    if (const BrushKind* kind = brushKindOf(brush->getBrushType())) {
        const PenColors colors = brushColors(*kind, *brush);
        const float s = brush->getScale();
        for (size_t i = 0; i < kind->layers.size() && i < size_t(kMaxBrushLayers); ++i) {
            const BrushLayer& layer = kind->layers[i];
            Sprite* sprite = layer.picture ? engine::make<Sprite>(layer.picture)
                                           : engine::make<Sprite>(engine::FrameName{kind->frame ? kind->frame(*brush) : ""});
            const Rgb* color = layer.colorSlot >= 0 && size_t(layer.colorSlot) < colors.size() ? &colors[layer.colorSlot]
                                                                                              : nullptr;
            made[i] = brushSprite(sprite, layer.scale * s, color, layer.erase ? kErase : kOver, !layer.keepRotation);
            if (made[i] && layer.opacity != 255) made[i]->setOpacity(layer.opacity);
        }
    } else {
        engine::log("pen canvas: unknown brush type %d", int(brush->getBrushType()));
    }
    setBrushSprite1(made[0]);
    setBrushSprite2(made[1]);
    setBrushSprite3(made[2]);
}

Sprite* DrawPenCanvas::layerSprite(int layer) const
{
    switch (layer) {
    case 0: return m_brushSprite1;
    case 1: return m_brushSprite2;
    case 2: return m_brushSprite3;
    default: return nullptr;
    }
}

// --- strokes ---

void DrawPenCanvas::stamp(RenderTexture* texture, Sprite* sprite, const Vec2& point)
{
    if (!texture || !sprite) return;
    sprite->setPosition(point);
    noteStamp(sprite);
    texture->queueNode(sprite);
}

void DrawPenCanvas::noteStamp(Sprite* sprite)
{
    // The canvas's textures draw by the sprite's own transform: its box is in canvas units.
    const engine::Rect box = sprite->boundingBox();
    noteInk(box);
    if (!m_recording) return;
    m_touched = m_touchedAny ? unite(m_touched, box) : box;
    m_touchedAny = true;
}

void DrawPenCanvas::noteInk(const engine::Rect& box)
{
    m_inked = m_inkedAny ? unite(m_inked, box) : box;
    m_inkedAny = true;
}

DrawPixelBox DrawPenCanvas::pixelsOf(const engine::Rect& units) const
{
    const float d = m_pixelsPerUnit;
    const int x0 = std::max(0, static_cast<int>(std::floor(units.getMinX() * d)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(units.getMinY() * d)) - 1);
    const int x1 = std::min(m_pixelsWide, static_cast<int>(std::ceil(units.getMaxX() * d)) + 1);
    const int y1 = std::min(m_pixelsHigh, static_cast<int>(std::ceil(units.getMaxY() * d)) + 1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawPenCanvas::useAux(RenderTexture* aux)
{
    // Without this, mergeAux would take the texture for empty and the stroke's inner line would
    // never reach the main one.
    if (aux) aux->setVisible(true);
}

// The stroke touchBeganAtPoint starts: a finger of its own, which no touch has.
constexpr int kPointTouch = -1;

void DrawPenCanvas::touchBeganAtPoint(const Vec2& point)
{
    endStroke(kPointTouch);
    startStroke(kPointTouch, point);
    m_lastPoint = point;
}

void DrawPenCanvas::touchMovedAtPoint(const Vec2& from, const Vec2& to)
{
    if (Stroke* stroke = strokeOf(kPointTouch)) {
        stroke->lastPoint = from;
        moveStroke(*stroke, to);
    } else {
        m_readyCopyFresh = false;
        m_looseAux = true;
        continueStroke(from, to, drawsInnerLines(m_brush) ? ensureAux() : m_auxRenderTexture);
    }
    m_lastPoint = to;
}

bool DrawPenCanvas::drawsInnerLines(const Brush* brush)
{
    const BrushKind* kind = brush ? brushKindOf(brush->getBrushType()) : nullptr;
    if (!kind) return false;
    for (const BrushLayer& layer : kind->layers)
        if (layer.inner) return true;
    return false;
}

RenderTexture* DrawPenCanvas::ensureAux()
{
    if (m_auxRenderTexture) return m_auxRenderTexture;
    RenderTexture* aux = makeLayerTexture();
    if (!aux) return nullptr;
    aux->setVisible(false);
    // Above the main texture and below any further finger's.
    addChild(aux, 0);
    setAuxRenderTexture(aux);
    return aux;
}

engine::RenderTexture* DrawPenCanvas::getAuxRenderTexture() const
{
    return const_cast<DrawPenCanvas*>(this)->ensureAux();
}

void DrawPenCanvas::startStroke(int touchId, const Vec2& point)
{
    if (m_strokes.size() >= size_t(kMaxFingers)) return;
    // A brush without inner lines needs no aux texture.
    RenderTexture* aux = drawsInnerLines(m_brush) ? freeAux() : nullptr;
    if (!aux && drawsInnerLines(m_brush)) return;
    if (m_strokes.empty()) startSegment();
    m_readyCopyFresh = false;
    const int serial = m_undoHistory ? m_undoHistory->nextSerial() : 0;
    m_strokes.push_back({touchId, point, aux, serial});
    record(DrawUndoEvent::Begin, m_strokes.back(), point, point, false);
    beginStroke(point, aux);
    record(DrawUndoEvent::Begin, m_strokes.back(), point, point, true);
}

void DrawPenCanvas::moveStroke(Stroke& stroke, const Vec2& to)
{
    record(DrawUndoEvent::Move, stroke, stroke.lastPoint, to, false);
    continueStroke(stroke.lastPoint, to, stroke.aux);
    record(DrawUndoEvent::Move, stroke, stroke.lastPoint, to, true);
    // Moved on last, as both record calls and the drawing need the old point as the segment's
    // start.
    stroke.lastPoint = to;
}

void DrawPenCanvas::beginStroke(const Vec2& point, RenderTexture* aux)
{
    const BrushKind* kind = m_brush ? brushKindOf(m_brush->getBrushType()) : nullptr;
    if (!kind) return;
    if (kind->randomColor && m_brushSprite1) m_brushSprite1->setColor(nextRandomColor());
    const size_t layers = std::min(kind->layers.size(), size_t(kMaxBrushLayers));
    for (size_t i = 0; i < layers; ++i)
        if (kind->layers[i].inner) useAux(aux);
    for (size_t i = 0; i < layers; ++i) {
        Sprite* sprite = layerSprite(int(i));
        if (kind->randomRotation && sprite) sprite->setRotation(randomAngle());
        stamp(kind->layers[i].inner ? aux : m_renderTexture, sprite, point);
    }
}

void DrawPenCanvas::continueStroke(const Vec2& from, const Vec2& to, RenderTexture* aux)
{
    // Without `aux` (a replay of a stroke still running) only the main texture is drawn. The
    // stamps are queued in each texture, in the order drawn, and reach GL once a frame.
    const BrushKind* kind = m_brush ? brushKindOf(m_brush->getBrushType()) : nullptr;
    if (!kind || !m_renderTexture || kind->spacing == BrushKind::Spacing::TouchDownOnly) return;
    int step = 1;
    if (kind->spacing == BrushKind::Spacing::FractionOfWidth) {
        if (!m_brushSprite1) return;
        // Stamps a fraction of the drawn width apart; a very thin brush still steps by 1.
        const float width = m_brushSprite1->getContentSize().width * m_brushSprite1->getScale();
        step = static_cast<int>(width / 2.5f);
    }
    if (kind->randomColor && m_brushSprite1) m_brushSprite1->setColor(nextRandomColor());
    const size_t layers = std::min(kind->layers.size(), size_t(kMaxBrushLayers));
    for (size_t i = 0; i < layers; ++i)
        if (kind->layers[i].inner) useAux(aux);
    for (size_t i = 0; i < layers; ++i) {
        const bool inner = kind->layers[i].inner;
        if (inner && !aux) continue;
        stampLine(inner ? aux : m_renderTexture, from, to, layerSprite(int(i)), step, kind->randomRotation);
    }
}

void DrawPenCanvas::drawLine(const Vec2& from, const Vec2& to, Sprite* sprite, int step, bool randomRotation,
                             std::vector<Vec2>* points)
{
    // The null target makes stampLine draw at once, so the caller must have bound a texture.
    stampLine(nullptr, from, to, sprite, step, randomRotation, points);
}

void DrawPenCanvas::stampLine(RenderTexture* target, const Vec2& from, const Vec2& to, Sprite* sprite, int step,
                              bool randomRotation, std::vector<Vec2>* points)
{
    if (!sprite) return;
    if (step < 1) step = 1;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    int n = 1;
    float divisor = 1;
    if (d >= 1) {
        n = static_cast<int>(d);
        divisor = d;
    }
    // Drawn with the identity transform: the world space of a render texture is its own pixels.
    engine::Renderer* renderer = engine::SceneRunner::instance()->getRenderer();
    for (int i = 0; i < n; i += step) {
        const float t = static_cast<float>(i) / divisor;
        sprite->setPosition(Vec2(from.x + t * dx, from.y + t * dy));
        if (randomRotation) sprite->setRotation(randomAngle());
        noteStamp(sprite);
        if (target)
            target->queueNode(sprite);
        else
            sprite->visit(renderer, engine::AffineTransform::identity());
        if (points) points->push_back(sprite->getPosition());
    }
}

// --- touches ---

Vec2 DrawPenCanvas::toScene(const Vec2& viewPoint) { return engine::SceneRunner::instance()->convertToGL(viewPoint); }

DrawPenCanvas::Stroke* DrawPenCanvas::strokeOf(int touchId)
{
    // The pointer returned leads into the vector and holds only until a stroke is added or erased.
    for (Stroke& stroke : m_strokes)
        if (stroke.touchId == touchId) return &stroke;
    return nullptr;
}

RenderTexture* DrawPenCanvas::freeAux(const std::vector<RenderTexture*>& taken)
{
    auto inUse = [this, &taken](RenderTexture* aux) {
        for (const Stroke& stroke : m_strokes)
            if (stroke.aux == aux) return true;
        for (const RenderTexture* other : taken)
            if (other == aux) return true;
        return false;
    };
    if (!m_auxRenderTexture) return ensureAux();
    if (!inUse(m_auxRenderTexture)) return m_auxRenderTexture;
    for (RenderTexture* aux : m_extraAuxTextures)
        if (!inUse(aux)) return aux;
    RenderTexture* aux = makeLayerTexture();
    if (!aux) return nullptr;
    aux->setVisible(false);
    addChild(aux);
    m_extraAuxTextures.push_back(aux);
    return aux;
}

void DrawPenCanvas::mergeAux(RenderTexture* aux)
{
    // A hidden aux texture is empty: drawing it would change nothing.
    if (!m_renderTexture || !aux || !aux->isVisible()) return;
    m_renderTexture->begin();
    m_renderTexture->visitNode(aux);
    m_renderTexture->end();
    aux->clear(0, 0, 0, 0);
    aux->setVisible(false);
}

void DrawPenCanvas::endStroke(int touchId)
{
    for (auto it = m_strokes.begin(); it != m_strokes.end(); ++it) {
        if (it->touchId != touchId) continue;
        mergeAux(it->aux);
        record(DrawUndoEvent::End, *it, it->lastPoint, it->lastPoint, true);
        m_strokes.erase(it);
        closeSegmentIfQuiet();
        break;
    }
    m_lastPoint = m_strokes.empty() ? Vec2() : m_strokes.back().lastPoint;
}

void DrawPenCanvas::onTouchesBegan(const engine::TouchSet& touches, engine::Event*)
{
    for (const engine::Touch* touch : touches) {
        // A finger reported down twice: its old stroke is over.
        endStroke(touch->getID());
        const Vec2 point = toScene(touch->getLocationInView());
        // A finger put down beside the paper (on the top bar, between its buttons) is no stroke.
        if (point.x < 0 || point.y < 0 || point.x > m_contentSize.width || point.y > m_contentSize.height) continue;
        const size_t before = m_strokes.size();
        startStroke(touch->getID(), point);
        if (m_strokes.size() != before) m_lastPoint = point;
    }
}

void DrawPenCanvas::onTouchesMoved(const engine::TouchSet& touches, engine::Event*)
{
    const BrushKind* kind = m_brush ? brushKindOf(m_brush->getBrushType()) : nullptr;
    if (kind && kind->spacing == BrushKind::Spacing::TouchDownOnly) return;
    for (const engine::Touch* touch : touches) {
        // A touch that began elsewhere (on a slider that went away, say) is not a stroke.
        Stroke* stroke = strokeOf(touch->getID());
        if (!stroke) continue;
        const Vec2 to = toScene(touch->getLocationInView());
        moveStroke(*stroke, to);
        m_lastPoint = to;
    }
}

void DrawPenCanvas::onTouchesEnded(const engine::TouchSet& touches, engine::Event*)
{
    if (touches.empty()) {
        while (!m_strokes.empty()) endStroke(m_strokes.front().touchId);
        // Moves without a begin drew straight into the first aux texture.
        if (m_looseAux) mergeAux(m_auxRenderTexture);
        m_looseAux = false;
        m_lastPoint = Vec2();
        return;
    }
    for (const engine::Touch* touch : touches) endStroke(touch->getID());
}

void DrawPenCanvas::onTouchesCancelled(const engine::TouchSet& touches, engine::Event* event)
{
    onTouchesEnded(touches, event);
}

// --- whole canvas ---

void DrawPenCanvas::setStartNode(engine::Node* node)
{
    setStartNode(node, Vec2(m_contentSize.width * 0.5f, m_contentSize.height * 0.5f));
}

void DrawPenCanvas::setStartNode(engine::Node* node, const Vec2& position)
{
    if (!node || !m_renderTexture) return;
    node->setPosition(position);
    // A plain node with nothing in it (a host's empty doodle) paints nothing.
    if (!dynamic_cast<RenderTexture*>(node) && !dynamic_cast<Sprite*>(node) && node->getChildrenCount() == 0) return;
    m_readyCopyFresh = false;
    // Where it may draw: a render texture shows its sprite centred on it; a node that draws
    // only through its children may draw anywhere.
    auto* picture = dynamic_cast<RenderTexture*>(node);
    engine::Rect box(0, 0, m_contentSize.width, m_contentSize.height);
    const bool upright = picture && picture->getRotation() == 0 && picture->getScaleX() == 1 && picture->getScaleY() == 1;
    if (upright) {
        const float w = float(picture->getPixelsWide()) / picture->getPixelsPerUnit();
        const float h = float(picture->getPixelsHigh()) / picture->getPixelsPerUnit();
        box = engine::Rect(position.x - w * 0.5f, position.y - h * 0.5f, w, h);
    } else if (!picture && node->getContentSize().width > 0 && node->getChildrenCount() == 0) {
        box = node->boundingBox();
    }
    // An earlier visit's doodle at this density, on whole pixels: its pixels exactly, rather
    // than a resampling that could move a level here and there on every visit.
    const float d = m_pixelsPerUnit;
    const float px = box.getMinX() * d, py = box.getMinY() * d;
    const bool exact = upright && !m_inkedAny && picture->getPixelsPerUnit() == d && std::fabs(px - std::round(px)) < 1e-2f &&
                       std::fabs(py - std::round(py)) < 1e-2f && picture->isVisible() && picture->getSprite() &&
                       picture->getSprite()->isVisible() && picture->getSprite()->getOpacity() == 255;
    if (!exact || !m_renderTexture->copyPixels(*picture, -int(std::lround(px)), -int(std::lround(py)), m_pixelsWide,
                                               m_pixelsHigh, 0, 0)) {
        m_renderTexture->begin();
        m_renderTexture->visitNode(node);
        m_renderTexture->end();
    }
    noteInk(box);
}

void DrawPenCanvas::clear(float r, float g, float b, float a)
{
    if (m_renderTexture) m_renderTexture->clear(r, g, b, a);
    if (m_auxRenderTexture) {
        m_auxRenderTexture->clear(r, g, b, a);
        m_auxRenderTexture->setVisible(r != 0 || g != 0 || b != 0 || a != 0);
    }
    m_undoHistory.reset(engine::make<DrawUndoHistory>(m_pixelsWide, m_pixelsHigh, m_pixelsPerUnit));
    m_recording = false;
    m_readyCopy.reset();
    m_readyCopyFresh = false;
    // A tinted clear is ink everywhere.
    m_inkedAny = r != 0 || g != 0 || b != 0 || a != 0;
    m_inked = engine::Rect(0, 0, m_contentSize.width, m_contentSize.height);
}

bool DrawPenCanvas::isOnlyMainTextureShown() const
{
    if (!m_renderTexture || !isVisible() || getOpacity() != 255 || !m_renderTexture->isVisible()) return false;
    const engine::Sprite* shown = m_renderTexture->getSprite();
    if (!shown || !shown->isVisible() || shown->getOpacity() != 255) return false;
    if (m_auxRenderTexture && m_auxRenderTexture->isVisible()) return false;
    for (const RenderTexture* aux : m_extraAuxTextures)
        if (aux->isVisible()) return false;
    return getChildrenCount() == 1 + (m_auxRenderTexture ? 1 : 0) + m_extraAuxTextures.size();
}

void DrawPenCanvas::onEnter()
{
    Sprite::onEnter();
    m_framesOnStage = 0;
    scheduleUpdate();
}

void DrawPenCanvas::onExit()
{
    engine::TouchDispatcher* touches = engine::SceneRunner::instance()->getTouchDispatcher();
    touches->removeDelegate(static_cast<engine::MultiTouchHandler*>(this));
    Sprite::onExit();
}

} // namespace clinic::studio
