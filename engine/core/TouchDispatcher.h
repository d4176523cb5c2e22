// Routes touches to targeted handlers (by priority, swallowing) and then standard handlers.
//
// Order: targeted before standard; lower priority number first; equal priorities, the most
// recently added first. Adding or removing a handler while a touch is dispatched is deferred
// until that dispatch ends. Handlers are not owned: they must remove themselves before they die
// (nodes do it on leaving the stage).
#pragma once

#include "engine/core/Touch.h"

#include <vector>

namespace engine {

class TouchDispatcher {
public:
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeDelegate(StandardTouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TargetedTouchDelegate* delegate) const;
    bool isRegistered(const StandardTouchDelegate* delegate) const;

    // While disabled (during a transition) touches are dropped.
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Entry points for hosts: view coordinates (window pixels, origin top-left).
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesEnded(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches);
    // One finger, id 0.
    void touchBegan(Vec2 viewPoint) { touchesBegan({{0, viewPoint}}); }
    void touchMoved(Vec2 viewPoint) { touchesMoved({{0, viewPoint}}); }
    void touchEnded(Vec2 viewPoint) { touchesEnded({{0, viewPoint}}); }
    void touchCancelled(Vec2 viewPoint) { touchesCancelled({{0, viewPoint}}); }

    // (Private state is the implementer's: handler lists, claimed touches, pending changes.)
private:
    bool m_dispatchEvents = true;
};

} // namespace engine
