/*
 * Turns touches into a drag by adding the finger's steps, measured in the parent's space, to the
 * sprite's position. Entering the stage registers the sprite for touches and leaving it
 * unregisters, in both cases only while touch is enabled. A touch that hits the rectangle is
 * stored as the holder, and later calls from other touches are dropped by comparing against it.
 */
#include "game/scenekit/DraggableSprite.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"

namespace clinic::kit {

bool DraggableSprite::init(const std::string& file)
{
    if (!engine::Sprite::init(file)) return false;
    initSprite();
    return true;
}

void DraggableSprite::initSprite()
{
    // Clears the delegate too, so setDelegate must come after init.
    m_delegate = nullptr;
    m_lastPoint = {};
    m_touchRect = {};
    m_hasTouchRect = false;
    m_isMoving = false;
    m_touchEnabled = true;
    m_touch.reset();
}

void DraggableSprite::setRect(const engine::Rect& rect)
{
    m_touchRect = rect;
    m_hasTouchRect = true;
}

engine::Rect DraggableSprite::getRect() const
{
    if (m_hasTouchRect) return m_touchRect;
    const engine::Size size = getContentSize();
    const float w = size.width <= 20 ? 20 : size.width;
    const float h = size.height <= 20 ? 20 : size.height;
    // A 12 × 50 picture gives w = 20, h = 50 and origin (-4, 0): four units extra on the left and
    // right, none in height.
    return {(w - size.width) * -0.5f, (h - size.height) * -0.5f, w, h};
}

void DraggableSprite::registerTouch()
{
    engine::SceneRunner::instance()->getTouchDispatcher()->addTouchHandler(this, kTouchPriority, true);
}

void DraggableSprite::unregisterTouch()
{
    engine::SceneRunner::instance()->getTouchDispatcher()->removeDelegate(
        static_cast<engine::TouchHandler*>(this));
    // The dispatcher forgets the touches it claimed for us: the drag, if any, is over.
    m_isMoving = false;
    m_touch.reset();
}

void DraggableSprite::setTouchEnabled(bool enabled)
{
    // Off the stage only the flag changes; onEnter reads it later.
    if (enabled == m_touchEnabled) return;
    if (isRunning()) {
        if (enabled) registerTouch();
        else unregisterTouch();
    }
    m_touchEnabled = enabled;
}

engine::Vec2 DraggableSprite::getPointInParentNode(engine::Touch* touch, engine::Node* node) const
{
    const engine::Vec2 gl = engine::SceneRunner::instance()->convertToGL(touch->getLocationInView());
    return node->convertToNodeSpace(gl);
}

void DraggableSprite::onEnter()
{
    engine::Sprite::onEnter();
    if (m_touchEnabled) registerTouch();
}

void DraggableSprite::onExit()
{
    engine::Sprite::onExit();
    if (m_touchEnabled) unregisterTouch();
}

bool DraggableSprite::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!isVisibleInTree()) return false;
    const engine::Vec2 own = getPointInParentNode(touch, this);
    // The hit test needs the sprite's own space, but the drag is measured in the parent's, which
    // stays put while the sprite moves.
    const engine::Vec2 inParent = getParent() ? getPointInParentNode(touch, getParent()) : own;
    if (!getRect().containsPoint(own)) return false;
    // Held already: a second finger on it is claimed (so it reaches nothing below) and ignored.
    if (m_isMoving) return true;
    m_isMoving = true;
    m_touch = touch;
    m_lastPoint = inParent;
    if (m_delegate) m_delegate->didStartMovingSprite(this);
    return true;
}

bool DraggableSprite::isHeldBy(const engine::Touch* touch) const { return m_isMoving && m_touch.get() == touch; }

void DraggableSprite::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (!isHeldBy(touch) || !getParent()) return;
    const engine::Vec2 point = getPointInParentNode(touch, getParent());
    // Only the step is added: a finger going from (100, 50) to (110, 45) shifts the sprite by (10,
    // -5), so a position the delegate sets carries over into the next move.
    setPosition(getPosition() + (point - m_lastPoint));
    m_lastPoint = point;
    if (m_delegate) m_delegate->didMoveSprite(this);
}

void DraggableSprite::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!isHeldBy(touch)) return;
    // Cleared before the call, so the delegate already sees isMoving() as false.
    m_isMoving = false;
    m_touch.reset();
    if (m_delegate) m_delegate->didEndMovingSprite(this);
}

// The delegate gets the same end call for a cancelled touch and cannot tell the two apart.
void DraggableSprite::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

} // namespace clinic::kit
