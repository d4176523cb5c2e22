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

bool DrawPenCanvas::init(int width, int height)
{
    if (!Sprite::init()) return false;
    setContentSize(engine::Size(float(width), float(height)));

    const Vec2 middle(width * 0.5f, height * 0.5f);
    RenderTexture* main = engine::make<RenderTexture>(width, height, engine::Texture::PixelFormat::RGBA8888);
    RenderTexture* aux = engine::make<RenderTexture>(width, height, engine::Texture::PixelFormat::RGBA8888);
    if (!main || !aux) {
        engine::log("pen canvas: cannot make %d x %d render textures", width, height);
        return false;
    }
    main->setPosition(middle);
    addChild(main);
    setRenderTexture(main);
    aux->setPosition(middle);
    aux->setVisible(false);
    addChild(aux);
    setAuxRenderTexture(aux);

    NormalPen* pen = engine::make<NormalPen>();
    pen->setColor(kDefaultPenColor);
    setBrush(pen);
    m_undoHistory.reset(engine::make<DrawUndoHistory>(getContentSize()));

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
    texture->queueNode(sprite);
}

void DrawPenCanvas::useAux(RenderTexture* aux)
{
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
        continueStroke(from, to, m_auxRenderTexture);
    }
    m_lastPoint = to;
}

void DrawPenCanvas::startStroke(int touchId, const Vec2& point)
{
    if (m_strokes.size() >= size_t(kMaxFingers)) return;
    RenderTexture* aux = freeAux();
    if (!aux) return;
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
    if (m_auxRenderTexture && !inUse(m_auxRenderTexture)) return m_auxRenderTexture;
    for (RenderTexture* aux : m_extraAuxTextures)
        if (!inUse(aux)) return aux;
    const int width = static_cast<int>(m_contentSize.width), height = static_cast<int>(m_contentSize.height);
    RenderTexture* aux = engine::make<RenderTexture>(width, height, engine::Texture::PixelFormat::RGBA8888);
    if (!aux) return nullptr;
    aux->setPosition(Vec2(width * 0.5f, height * 0.5f));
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
    m_readyCopyFresh = false;
    m_renderTexture->begin();
    node->setPosition(position);
    m_renderTexture->visitNode(node);
    m_renderTexture->end();
}

void DrawPenCanvas::clear(float r, float g, float b, float a)
{
    if (m_renderTexture) m_renderTexture->clear(r, g, b, a);
    if (m_auxRenderTexture) {
        m_auxRenderTexture->clear(r, g, b, a);
        m_auxRenderTexture->setVisible(r != 0 || g != 0 || b != 0 || a != 0);
    }
    m_undoHistory.reset(engine::make<DrawUndoHistory>(getContentSize()));
    m_recording = false;
    m_readyCopy.reset();
    m_readyCopyFresh = false;
}

void DrawPenCanvas::onEnter()
{
    Sprite::onEnter();
    scheduleUpdate();
}

void DrawPenCanvas::onExit()
{
    engine::TouchDispatcher* touches = engine::SceneRunner::instance()->getTouchDispatcher();
    touches->removeDelegate(static_cast<engine::MultiTouchHandler*>(this));
    Sprite::onExit();
}

} // namespace clinic::studio
