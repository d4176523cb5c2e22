// One finger on the screen: locations in view coordinates (pixels, origin top-left) and GL ones.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, Vec2 viewPoint) : m_id(id), m_point(viewPoint), m_previous(viewPoint), m_start(viewPoint) {}

    int getID() const { return m_id; }
    // View coordinates: window pixels, origin top-left, y down.
    Vec2 getLocationInView() const { return m_point; }
    Vec2 getPreviousLocationInView() const { return m_previous; }
    Vec2 getStartLocationInView() const { return m_start; }
    // GL (design) coordinates, origin bottom-left, converted through the scene runner.
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;

    void moveTo(Vec2 viewPoint) { m_previous = m_point; m_point = viewPoint; }

private:
    int m_id;
    Vec2 m_point, m_previous, m_start;
};

// The set a multi-touch handler receives: the touches of one event, in the order they arrived.
using TouchSet = std::vector<Touch*>;

class Event {}; // placeholder the handlers receive; carries nothing

// Single-touch handler: claims a touch by returning true from touchBegan, then gets its moves and end.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    virtual bool onTouchBegan(Touch* touch, Event* event) = 0;
    virtual void onTouchMoved(Touch*, Event*) {}
    virtual void onTouchEnded(Touch*, Event*) {}
    virtual void onTouchCancelled(Touch*, Event*) {}
};

// Multi-touch handler: gets every touch not swallowed by a targeted handler.
class MultiTouchHandler {
public:
    virtual ~MultiTouchHandler() = default;
    virtual void onTouchesBegan(const TouchSet&, Event*) {}
    virtual void onTouchesMoved(const TouchSet&, Event*) {}
    virtual void onTouchesEnded(const TouchSet&, Event*) {}
    virtual void onTouchesCancelled(const TouchSet&, Event*) {}
};

} // namespace engine
