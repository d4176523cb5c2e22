/*
 * Keeps a control's flags, its shown state and its handler list, and ties its touch registration
 * to being on the stage. Each flag setter stores its flag and ends in needsLayout, directly or
 * through setState, which is where a subclass redraws. Handlers sit in one list, an entry per
 * owner and single event, stamped with a serial that a running send uses to tell whether the entry
 * is still current. onEnter and onExit pair the dispatcher calls through m_registered, which the
 * destructor and setTouchPriority also consult.
 */
#include "engine/ui/Control.h"

#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

namespace engine {
namespace {

int g_priorityForNewControls = 0;

TouchDispatcher* dispatcher() { return SceneRunner::instance()->getTouchDispatcher(); }

} // namespace

Control::Control() : m_touchPriority(g_priorityForNewControls) { m_anchorPoint = Vec2(0.5f, 0.5f); }

Control::~Control()
{
    if (m_registered) dispatcher()->removeDelegate(static_cast<TouchHandler*>(this));
}

bool Control::init() { return Node::init(); }

void Control::setPriorityForNewControls(int priority) { g_priorityForNewControls = priority; }

int Control::getPriorityForNewControls() { return g_priorityForNewControls; }

ControlState Control::stateFromFlags() const
{
    // The order of the tests is the precedence: a control both disabled and highlighted gives
    // Disabled, and enabling it again gives Highlighted because that flag was kept.
    if (!m_enabled) return ControlState::Disabled;
    if (m_highlighted) return ControlState::Highlighted;
    if (m_selected) return ControlState::Selected;
    return ControlState::Normal;
}

void Control::setState(ControlState state)
{
    m_state = state;
    needsLayout();
}

void Control::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setState(stateFromFlags());
}

void Control::setSelected(bool selected)
{
    m_selected = selected;
    // A highlighted or disabled control keeps showing that (subclasses may have chosen it).
    if (m_enabled && !m_highlighted) setState(stateFromFlags());
    else needsLayout();
}

void Control::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    // While disabled, the flag is only stored; a later setEnabled(true) derives the state from it.
    if (m_enabled) setState(stateFromFlags());
    else needsLayout();
}

// --- events ---

void Control::addHandler(Ref* owner, ControlEvent events, ControlHandler handler)
{
    if (!handler) return;
    // Splits the mask into single bits: TouchDown | TouchUpInside is 1 + 32 = 33 and makes two
    // entries. ValueChanged is the upper limit here and in the send, so an event with a higher bit
    // needs both loops extended.
    for (unsigned bit = 1; bit <= static_cast<unsigned>(ControlEvent::ValueChanged); bit <<= 1) {
        auto event = static_cast<ControlEvent>(bit);
        if (!hasEvent(events, event)) continue;
        auto known = std::find_if(m_handlers.begin(), m_handlers.end(),
                                  [&](const Handler& h) { return h.owner == owner && h.event == event; });
        if (known != m_handlers.end()) {
            known->call = handler;
            // The entry keeps its place in the calling order, but the new serial makes a send
            // already under way skip the old callable.
            known->serial = m_nextSerial++;
        } else {
            m_handlers.push_back({owner, event, handler, m_nextSerial++});
        }
    }
}

void Control::removeHandlers(const Ref* owner, ControlEvent events)
{
    std::erase_if(m_handlers,
                  [&](const Handler& h) { return hasEvent(events, h.event) && (!owner || h.owner == owner); });
}

void Control::sendActionsForControlEvents(ControlEvent events)
{
    RefPtr<Control> self(this);
    for (unsigned bit = 1; bit <= static_cast<unsigned>(ControlEvent::ValueChanged); bit <<= 1) {
        auto event = static_cast<ControlEvent>(bit);
        if (!hasEvent(events, event)) continue;
        // Copied anew for each event: a handler added during TouchDown misses that event but gets
        // a later one of the same send.
        const std::vector<Handler> handlers = m_handlers; // the copy keeps each callable alive for its call
        for (const Handler& h : handlers) {
            if (h.event != event) continue;
            // A handler removed (or replaced) by an earlier one in this send is not called.
            const bool stillThere = std::any_of(m_handlers.begin(), m_handlers.end(),
                                                [&](const Handler& now) { return now.serial == h.serial; });
            if (stillThere) h.call(this, event);
        }
    }
}

// --- touch ---

void Control::setTouchPriority(int priority)
{
    m_touchPriority = priority;
    // Off the stage the number is just stored, and onEnter registers with it.
    if (m_registered) {
        dispatcher()->removeDelegate(static_cast<TouchHandler*>(this));
        dispatcher()->addTouchHandler(this, m_touchPriority, true);
    }
}

void Control::onEnter()
{
    if (!m_registered) {
        dispatcher()->addTouchHandler(this, m_touchPriority, true);
        m_registered = true;
    }
    Node::onEnter();
}

void Control::onExit()
{
    if (m_registered) {
        dispatcher()->removeDelegate(static_cast<TouchHandler*>(this));
        m_registered = false;
    }
    Node::onExit();
}

bool Control::canTakeTouches() const { return m_enabled && isRunning() && isVisibleInTree(); }

Vec2 Control::getTouchLocation(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

bool Control::isTouchInside(Touch* touch) const
{
    Vec2 location = touch->getLocation();
    // boundingBox is in the parent's space, so the touch is converted there and not to the
    // control's own space.
    if (m_parent) location = m_parent->convertToNodeSpace(location);
    return boundingBox().containsPoint(location);
}

} // namespace engine
