/*
 * Sends a key to the registered delegates by walking a copy of the list and checking each entry
 * against the live list, so handlers may register and unregister delegates as they run.
 */
#include "engine/core/KeypadDispatcher.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate)
{
    if (delegate && !isRegistered(delegate)) m_delegates.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) { std::erase(m_delegates, delegate); }

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

bool KeypadDispatcher::dispatchKeypad(KeypadKey key)
{
    if (!m_dispatchEvents) return false;
    bool delivered = false;
    const std::vector<KeypadDelegate*> snapshot = m_delegates;
    for (KeypadDelegate* delegate : snapshot) {
        if (!isRegistered(delegate)) continue; // removed by an earlier delegate's handler
        // Holds a delegate that is also a Ref while its handler runs, since the handler may drop
        // the last other reference. For other delegates the cast gives null and nothing is held.
        RefPtr<Ref> keep(dynamic_cast<Ref*>(delegate));
        if (key == KeypadKey::Back) delegate->keyBackClicked();
        else delegate->keyMenuClicked();
        delivered = true;
    }
    return delivered;
}

} // namespace engine
