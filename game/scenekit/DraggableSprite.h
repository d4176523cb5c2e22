// A draggable tool: a picture that claims a touch landing on it, follows the finger (keeping the
// grab offset) and reports start, every move and end to its delegate. Snapping, hit tests and
// drops are the delegate's job. It follows only the finger that took it: other fingers neither
// move nor end it, and a second finger landing on it while it is held is swallowed and ignored.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace clinic::kit {

class DraggableSprite;

// Receives the three drag calls, in this order: start, every move, end.
class DraggableSpriteDelegate {
public:
    virtual ~DraggableSpriteDelegate() = default;
    virtual void didStartMovingSprite(DraggableSprite* sprite) = 0;
    virtual void didMoveSprite(DraggableSprite* sprite) = 0;
    virtual void didEndMovingSprite(DraggableSprite* sprite) = 0;
};

class DraggableSprite : public engine::Sprite, public engine::TouchHandler {
public:
    DraggableSprite() = default;

    // Touch priority of every tool: after menus (−128), before the scene layers (0).
    static constexpr int kTouchPriority = 1;

    // The picture `file` as a tool, ready for touches (initSprite); refuses a picture that cannot
    // be loaded, or no name.
    bool init(const std::string& file) override;
    bool init(const char* file) { return file && init(std::string(file)); }
    using engine::Sprite::init;
    virtual void initSprite();

    DraggableSpriteDelegate* getDelegate() const { return m_delegate; }
    // Not owned. Must be set before the sprite can receive a touch.
    void setDelegate(DraggableSpriteDelegate* delegate) { m_delegate = delegate; }

    // A custom hit rectangle in the sprite's own coordinates; there is no way back to the default.
    void setRect(const engine::Rect& rect);
    // The custom rectangle, or the content bounds grown about their centre to at least 20 × 20.
    engine::Rect getRect() const;

    // Registers or unregisters at once when the value changes (while on the stage); same value: nothing.
    // Unregistering drops a drag under way without an end call.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    bool isMoving() const { return m_isMoving; }
    // Whether `touch` is the finger that holds the tool now.
    bool isHeldBy(const engine::Touch* touch) const;

    // The touch's location in `node`'s space.
    engine::Vec2 getPointInParentNode(engine::Touch* touch, engine::Node* node) const;

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    DraggableSpriteDelegate* m_delegate = nullptr; // borrowed: the scene (or its tray) that made the tool; called only while the tool is on the stage under it
    engine::Vec2 m_lastPoint;     // last finger position in the parent's space
    engine::Rect m_touchRect;
    bool m_hasTouchRect = false;
    bool m_isMoving = false;
    bool m_touchEnabled = true;
    // The finger that holds the tool while m_isMoving (held so that a new touch that happens to get
    // its address can never pass for it).
    engine::RefPtr<engine::Touch> m_touch;

private:
    void registerTouch();
    void unregisterTouch();
};

} // namespace clinic::kit
