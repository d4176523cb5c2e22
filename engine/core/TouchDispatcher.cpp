/*
 * Turns each batch of finger reports into Touch objects, offers them to the targeted handlers,
 * then passes what was not swallowed to the standard ones. A Touch stays in m_touches from finger
 * down to finger up, and a targeted handler hears of its moves and end only if it claimed it at
 * the start. Callbacks may add or remove handlers or start another dispatch: while m_dispatchDepth
 * is above zero the lists keep their shape, removals only set a flag, and additions wait in
 * m_pendingAdds until the outermost dispatch calls applyPending.
 */
#include "engine/core/TouchDispatcher.h"

#include "engine/core/SceneRunner.h"

#include <algorithm>

namespace engine {

struct TouchDispatcher::Handler {
    TouchHandler* targeted = nullptr; // exactly one of the two is set
    MultiTouchHandler* standard = nullptr;
    int priority = 0;
    bool swallows = false;
    bool removed = false;          // set at once by removal; the entry goes after the dispatch
    std::vector<const Touch*> claimed; // touches this targeted handler said yes to

    // The address as seen through the registered interface. An object that implements both
    // interfaces has a different address for each, so its two registrations are separate and must
    // be removed separately.
    const void* key() const { return targeted ? static_cast<const void*>(targeted) : standard; }
    // Compares addresses only, so a claim must be gone before its Touch is freed; a later Touch
    // could get the same address.
    bool claims(const Touch* t) const { return std::find(claimed.begin(), claimed.end(), t) != claimed.end(); }
    void unclaim(const Touch* t) { claimed.erase(std::remove(claimed.begin(), claimed.end(), t), claimed.end()); }
};

namespace {

// Keeps a handler that is also a reference-counted object alive while it is called: its callback
// may take it off the stage and drop the last reference.
template <class Delegate>
RefPtr<Ref> holdWhileCalled(Delegate* delegate)
{
    return RefPtr<Ref>(dynamic_cast<Ref*>(delegate));
}

} // namespace

void TouchDispatcher::addTouchHandler(TouchHandler* delegate, int priority, bool swallowsTouches)
{
    if (!delegate) return;
    auto handler = std::make_shared<Handler>();
    handler->targeted = delegate;
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    add(handler);
}

void TouchDispatcher::addMultiTouchHandler(MultiTouchHandler* delegate, int priority)
{
    if (!delegate) return;
    auto handler = std::make_shared<Handler>();
    handler->standard = delegate;
    handler->priority = priority;
    add(handler);
}

void TouchDispatcher::add(const HandlerPtr& handler)
{
    // An entry marked removed does not count, so a handler taken off and added again during a
    // dispatch gets a new entry, without the claims of the old one.
    if (registered(handler->key())) return;
    if (m_dispatchDepth > 0) m_pendingAdds.push_back(handler);
    else insertSorted(handler->targeted ? m_targeted : m_standard, handler);
}

void TouchDispatcher::insertSorted(std::vector<HandlerPtr>& list, const HandlerPtr& handler)
{
    // Before every handler of the same priority: the newest is asked first.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const HandlerPtr& h) { return h->priority >= handler->priority; });
    // With priorities -1, 0, 0, 5 a new 0 goes in at index 1, and a new 9 at the end.
    list.insert(at, handler);
}

void TouchDispatcher::removeDelegate(TouchHandler* delegate) { remove(delegate); }
void TouchDispatcher::removeDelegate(MultiTouchHandler* delegate) { remove(delegate); }

void TouchDispatcher::remove(const void* delegate)
{
    if (!delegate) return;
    for (auto* list : {&m_targeted, &m_standard, &m_pendingAdds})
        for (auto& h : *list)
            if (h->key() == delegate) h->removed = true;
    if (m_dispatchDepth == 0) applyPending();
}

void TouchDispatcher::removeAllDelegates()
{
    for (auto* list : {&m_targeted, &m_standard, &m_pendingAdds})
        for (auto& h : *list) h->removed = true;
    if (m_dispatchDepth == 0) applyPending();
}

bool TouchDispatcher::registered(const void* delegate) const
{
    for (const auto* list : {&m_targeted, &m_standard, &m_pendingAdds})
        for (const auto& h : *list)
            if (!h->removed && h->key() == delegate) return true;
    return false;
}

bool TouchDispatcher::isRegistered(const TouchHandler* delegate) const { return registered(delegate); }
bool TouchDispatcher::isRegistered(const MultiTouchHandler* delegate) const { return registered(delegate); }

void TouchDispatcher::applyPending()
{
    auto gone = [](const HandlerPtr& h) { return h->removed; };
    std::erase_if(m_targeted, gone);
    std::erase_if(m_standard, gone);
    std::vector<HandlerPtr> adds;
    adds.swap(m_pendingAdds);
    // Inserting in order of registration keeps the rule for equals: of two handlers added during a
    // dispatch, the later ends up in front.
    for (auto& h : adds)
        if (!h->removed) insertSorted(h->targeted ? m_targeted : m_standard, h);
}

void TouchDispatcher::forgetTouch(const Touch* touch)
{
    for (auto* list : {&m_targeted, &m_pendingAdds})
        for (auto& h : *list) h->unclaim(touch);
}

void TouchDispatcher::touchesBegan(const std::vector<std::pair<int, Vec2>>& t) { dispatch(Phase::Began, t); }
void TouchDispatcher::touchesMoved(const std::vector<std::pair<int, Vec2>>& t) { dispatch(Phase::Moved, t); }
void TouchDispatcher::touchesEnded(const std::vector<std::pair<int, Vec2>>& t) { dispatch(Phase::Ended, t); }
void TouchDispatcher::touchesCancelled(const std::vector<std::pair<int, Vec2>>& t) { dispatch(Phase::Cancelled, t); }

void TouchDispatcher::dispatch(Phase phase, const std::vector<std::pair<int, Vec2>>& points)
{
    const bool finishing = phase == Phase::Ended || phase == Phase::Cancelled;

    // The touches of this event, kept alive until the dispatch ends.
    std::vector<RefPtr<Touch>> held;
    TouchSet touches;
    for (const auto& [id, point] : points) {
        RefPtr<Touch> touch;
        if (phase == Phase::Began) {
            // A finger that lands in a letter-boxed window's bars is not on the game: it, its
            // moves and its end reach nothing.
            if (!SceneRunner::instance()->isInGameArea(point)) continue;
            // A finger reported down twice: the old touch is dropped without an end.
            if (auto old = m_touches.find(id); old != m_touches.end()) forgetTouch(old->second.get());
            auto* fresh = new Touch(id, point);
            touch = fresh;
            fresh->release();
            m_touches[id] = touch;
        } else {
            auto it = m_touches.find(id);
            if (it == m_touches.end()) continue; // a finger we never saw go down
            touch = it->second;
            touch->moveTo(point);
        }
        // Off the map before any callback runs: a nested report with this id starts from nothing,
        // while held keeps the touch alive for this dispatch.
        if (finishing) m_touches.erase(id);
        touches.push_back(touch.get());
        held.push_back(std::move(touch));
    }
    if (touches.empty()) return;
    // Positions and lifted fingers were recorded above even with dispatching off, so m_touches
    // keeps up with the screen; touches that ended only lose their claims.
    if (!m_dispatchEvents) {
        if (finishing)
            for (Touch* t : touches) forgetTouch(t);
        return;
    }

    Event event;
    ++m_dispatchDepth;

    TouchSet remaining = touches;
    const std::vector<HandlerPtr> targeted = m_targeted;
    for (const HandlerPtr& h : targeted) {
        // Walks a copy, since a swallowed touch is erased from remaining inside the loop.
        for (Touch* touch : TouchSet(remaining)) {
            // Tested before each touch, because the callback for the previous one may have removed
            // the handler.
            if (h->removed) break;
            auto keep = holdWhileCalled(h->targeted);
            bool claimed = false;
            if (phase == Phase::Began) {
                claimed = h->targeted->onTouchBegan(touch, &event);
                // A handler removed during the callback gets no claim, yet its yes still counts
                // for swallowing below.
                if (claimed && !h->removed) h->claimed.push_back(touch);
            } else if (h->claims(touch)) {
                claimed = true;
                if (finishing) h->unclaim(touch);
                if (phase == Phase::Moved) h->targeted->onTouchMoved(touch, &event);
                else if (phase == Phase::Ended) h->targeted->onTouchEnded(touch, &event);
                else h->targeted->onTouchCancelled(touch, &event);
            }
            if (claimed && h->swallows) std::erase(remaining, touch);
        }
        if (remaining.empty()) break;
    }

    // Standard handlers get the remaining touches as one set and cannot swallow: each one called
    // sees the same set.
    if (!remaining.empty()) {
        const std::vector<HandlerPtr> standard = m_standard;
        for (const HandlerPtr& h : standard) {
            if (h->removed) continue;
            auto keep = holdWhileCalled(h->standard);
            switch (phase) {
            case Phase::Began: h->standard->onTouchesBegan(remaining, &event); break;
            case Phase::Moved: h->standard->onTouchesMoved(remaining, &event); break;
            case Phase::Ended: h->standard->onTouchesEnded(remaining, &event); break;
            case Phase::Cancelled: h->standard->onTouchesCancelled(remaining, &event); break;
            }
        }
    }

    // Clears claims the loop did not reach, such as those of a handler removed meanwhile, before
    // held lets go of the touches.
    if (finishing)
        for (Touch* t : touches) forgetTouch(t);
    if (--m_dispatchDepth == 0) applyPending();
}

} // namespace engine
