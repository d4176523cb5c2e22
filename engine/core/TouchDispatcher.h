// Routes touches to targeted handlers (by priority, swallowing) and then standard handlers.
//
// Order: targeted before standard; lower priority number first; equal priorities, the most
// recently added first. Adding or removing a handler while a touch is dispatched is deferred
// until that dispatch ends, with one exception: a removed handler is not called again, not even
// by the dispatch that is running. Registering a handler that is registered already does nothing.
// Handlers are not owned: they must remove themselves before they die (nodes do it on leaving the
// stage); a handler that is also a Ref is retained while it is being called.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class TouchDispatcher {
public:
    void addTouchHandler(TouchHandler* delegate, int priority, bool swallowsTouches);
    void addMultiTouchHandler(MultiTouchHandler* delegate, int priority);
    void removeDelegate(TouchHandler* delegate);
    void removeDelegate(MultiTouchHandler* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchHandler* delegate) const;
    bool isRegistered(const MultiTouchHandler* delegate) const;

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

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    using HandlerPtr = std::shared_ptr<Handler>;

    void add(const HandlerPtr& handler);
    void remove(const void* delegate);
    void insertSorted(std::vector<HandlerPtr>& list, const HandlerPtr& handler);
    void dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& touches);
    void applyPending();
    bool registered(const void* delegate) const;
    void forgetTouch(const Touch* touch);

    bool m_dispatchEvents = true;
    std::vector<HandlerPtr> m_targeted;  // sorted: priority ascending, then newest first
    std::vector<HandlerPtr> m_standard;
    std::vector<HandlerPtr> m_pendingAdds; // registered during a dispatch, inserted after it
    std::map<int, RefPtr<Touch>> m_touches; // fingers down, by id
    int m_dispatchDepth = 0;
};

} // namespace engine
