#include "engine/ui/Control.h"

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {
namespace {

int g_priorityForNewControls = 0;

TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }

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
    if (m_enabled) setState(stateFromFlags());
    else needsLayout();
}

// --- events ---

void Control::addTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action, ControlEvent events)
{
    for (unsigned bit = 1; bit <= static_cast<unsigned>(ControlEvent::ValueChanged); bit <<= 1) {
        auto event = static_cast<ControlEvent>(bit);
        if (!hasEvent(events, event)) continue;
        bool known = false;
        for (const Handler& h : m_handlers) known = known || (h.target == target && h.action == action && h.event == event);
        if (!known) m_handlers.push_back({target, action, event});
    }
}

void Control::removeTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action, ControlEvent events)
{
    std::erase_if(m_handlers, [&](const Handler& h) {
        return hasEvent(events, h.event) && (!target || h.target == target) && (!action || h.action == action);
    });
}

void Control::sendActionsForControlEvents(ControlEvent events)
{
    RefPtr<Control> self(this);
    for (unsigned bit = 1; bit <= static_cast<unsigned>(ControlEvent::ValueChanged); bit <<= 1) {
        auto event = static_cast<ControlEvent>(bit);
        if (!hasEvent(events, event)) continue;
        std::vector<Handler> handlers = m_handlers;
        for (const Handler& h : handlers) {
            if (h.event != event || !h.target || !h.action) continue;
            // A handler removed by an earlier one in this send is not called.
            bool stillThere = false;
            for (const Handler& now : m_handlers)
                stillThere = stillThere || (now.target == h.target && now.action == h.action && now.event == h.event);
            if (stillThere) (h.target->*h.action)(this, event);
        }
    }
}

// --- touch ---

void Control::setTouchPriority(int priority)
{
    m_touchPriority = priority;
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
    if (m_parent) location = m_parent->convertToNodeSpace(location);
    return boundingBox().containsPoint(location);
}

} // namespace engine
