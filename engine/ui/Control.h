// The base of touch controls (buttons, sliders): enabled / selected / highlighted flags, the state
// they show, and events sent to handlers (callables known by an owner).
//
// A control is placed by its anchor like a sprite. It takes touches as a targeted, swallowing
// handler while it is on the stage, at its own touch priority (new controls start with the
// class-wide priority for new controls).
//
// Shown state: setEnabled(false) shows Disabled; setHighlighted(true) shows Highlighted;
// setSelected(true) shows Selected unless the control is highlighted or disabled; turning a flag
// off goes back to what the others say (disabled, then highlighted, then selected, then normal).
// Subclasses may set the shown state directly (setState) and override the three setters.
//
// Sending while changing: the handlers are copied before a send and the control holds itself for
// the send, so a handler may add or remove handlers or take the control off the stage; a handler
// removed by an earlier one in the same send is not called.
#pragma once

#include "engine/core/Touch.h"
#include "engine/scene/Node.h"

#include <functional>
#include <vector>

namespace engine {

enum class ControlState : unsigned { Normal = 1 << 0, Highlighted = 1 << 1, Disabled = 1 << 2, Selected = 1 << 3 };

// Control events, combinable with |.
enum class ControlEvent : unsigned {
    TouchDown = 1 << 0,       // a touch began inside
    DragInside = 1 << 1,      // a claimed touch moved, inside
    DragOutside = 1 << 2,     // a claimed touch moved, outside
    DragEnter = 1 << 3,       // a claimed touch came back inside
    DragExit = 1 << 4,        // a claimed touch went outside
    TouchUpInside = 1 << 5,   // a claimed touch ended inside
    TouchUpOutside = 1 << 6,  // a claimed touch ended outside
    TouchCancel = 1 << 7,     // the system took a claimed touch away
    ValueChanged = 1 << 8,    // the control's value changed by touch (sliders)
};
constexpr ControlEvent operator|(ControlEvent a, ControlEvent b)
{
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasEvent(ControlEvent set, ControlEvent e) { return (static_cast<unsigned>(set) & static_cast<unsigned>(e)) != 0; }

class Control;

// Called with the control and the single event being sent.
using ControlHandler = std::function<void(Control* sender, ControlEvent event)>;

class Control : public Node, public TouchHandler {
public:
    bool init() override;
    ~Control() override;

    // --- flags and shown state ---
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    ControlState getState() const { return m_state; }
    // Sets the shown state without touching the flags, then lays out.
    void setState(ControlState state);
    // Re-applies the shown state (backgrounds, thumb); subclasses override.
    virtual void needsLayout() {}

    // --- events ---
    // `handler` for each event in `events`, known by `owner` and the event: an owner has one
    // handler per event, and adding again for it replaces the callable in its place. The owner is
    // not retained and the control keeps the callable while it lives: an owner that captures
    // itself raw must outlive the control (it usually holds it as a child) or remove its handlers.
    void addHandler(Ref* owner, ControlEvent events, ControlHandler handler);
    // Removes the owner's handlers for those events; a null owner, every owner's.
    void removeHandlers(const Ref* owner, ControlEvent events);
    // Calls the handlers of each event in `events`, event by event, in the order they were added.
    void sendActionsForControlEvents(ControlEvent events);

    // --- touch ---
    // This control's priority; re-registers at once while on the stage.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    // The same as setTouchPriority, under the name the game's buttons use.
    void setDefaultTouchPriority(int priority) { setTouchPriority(priority); }
    int getDefaultTouchPriority() const { return m_touchPriority; }
    // The priority controls made from now on start with (0 at first). Does not change existing ones.
    static void setPriorityForNewControls(int priority);
    static int getPriorityForNewControls();

    // The touch location in this control's bounding box (in the parent's space).
    virtual bool isTouchInside(Touch* touch) const;
    // The location of a touch in the control's own space.
    Vec2 getTouchLocation(Touch* touch) const;

    void onEnter() override;
    void onExit() override;

protected:
    Control();
    // Enabled, visible, every ancestor visible, on the stage.
    bool canTakeTouches() const;
    // The state the flags give (see the header comment).
    ControlState stateFromFlags() const;

    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    ControlState m_state = ControlState::Normal;

private:
    struct Handler {
        const Ref* owner; // raw, not owned
        ControlEvent event;
        ControlHandler call;
        unsigned serial; // tells a handler still present from its replacement during a send
    };
    std::vector<Handler> m_handlers;
    unsigned m_nextSerial = 0;
    int m_touchPriority = 0;
    bool m_registered = false;
};

} // namespace engine
