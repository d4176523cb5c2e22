// The hardware keys a phone has: Back and Menu, sent to every registered delegate.
//
// Delegates are not owned and must remove themselves before they die (layers do it on leaving the
// stage). A delegate removed while a key is dispatched is not called again; one added meanwhile
// gets the next key. Order: the order of registration.
#pragma once

#include <vector>

namespace engine {

class KeyHandler {
public:
    virtual ~KeyHandler() = default;
    virtual void onBackKey() {}
    virtual void onMenuKey() {}
};

enum class KeypadKey { Back, Menu };

class KeyDispatcher {
public:
    // Registering a delegate twice keeps one registration.
    void addDelegate(KeyHandler* delegate);
    void removeDelegate(KeyHandler* delegate);
    void removeAllDelegates() { m_delegates.clear(); }
    bool isRegistered(const KeyHandler* delegate) const;

    // While disabled (during a transition, when two scenes' layers are on the stage and each would
    // answer) keys are dropped.
    void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Entry point for hosts. Returns whether any delegate received the key.
    bool dispatchKeypad(KeypadKey key);

private:
    std::vector<KeyHandler*> m_delegates;
    bool m_dispatchEvents = true;
};

} // namespace engine
