/*
 * Sends a Back or Menu key to the registered delegates in order, walking a copy of the list so
 * that handlers may add or remove delegates meanwhile.
 */
#include "engine/core/KeyDispatcher.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <algorithm>

namespace engine {

void KeyDispatcher::addDelegate(KeyHandler* delegate)
{
    if (delegate && !isRegistered(delegate)) m_delegates.push_back(delegate);
}

void KeyDispatcher::removeDelegate(KeyHandler* delegate) { std::erase(m_delegates, delegate); }

bool KeyDispatcher::isRegistered(const KeyHandler* delegate) const
{
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

bool KeyDispatcher::dispatchKeypad(KeypadKey key)
{
    if (!m_dispatchEvents) return false;
    bool delivered = false;
    const std::vector<KeyHandler*> snapshot = m_delegates;
    for (KeyHandler* delegate : snapshot) {
        if (!isRegistered(delegate)) continue; // removed by an earlier delegate's handler
        // A delegate that is also a Ref is retained while its handler runs, as the handler may
        // drop its last owner; otherwise the cast gives null and nothing is held.
        RefPtr<Ref> keep(dynamic_cast<Ref*>(delegate));
        if (key == KeypadKey::Back) delegate->onBackKey();
        else delegate->onMenuKey();
        delivered = true;
    }
    return delivered;
}

} // namespace engine
