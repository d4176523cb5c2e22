/*
 * Keeps a list of shared observer entries and calls the matching ones when a name is posted.
 * Removing an entry both erases it and marks it removed: a post under way walks its own copy of
 * the list, so the mark on the shared entry is how it learns of the removal.
 */
#include "engine/core/Notifications.h"

#include "engine/base/RefPtr.h"

#include <algorithm>

namespace engine {

struct Notifications::Observer {
    Ref* target;
    ObjectCallback callback;
    std::string name;
    Ref* object; // filter; not retained
    bool removed = false;
};

Notifications* Notifications::instance()
{
    static Notifications center;
    return &center;
}

void Notifications::resetForTests()
{
    auto& observers = instance()->m_observers;
    for (auto& o : observers) o->removed = true;
    observers.clear();
}

bool Notifications::isObserving(const Ref* target, const std::string& name) const
{
    return std::any_of(m_observers.begin(), m_observers.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

void Notifications::addObserver(Ref* target, const std::string& name, ObjectCallback callback, Ref* object)
{
    // The filter is not part of the check: the same target and name with another object or
    // callback is dropped as well.
    if (!target || !callback || isObserving(target, name)) return;
    m_observers.push_back(std::make_shared<Observer>(Observer{target, std::move(callback), name, object}));
}

void Notifications::removeObserver(Ref* target, const std::string& name)
{
    std::erase_if(m_observers, [&](const auto& o) {
        if (o->target != target || o->name != name) return false;
        o->removed = true;
        return true;
    });
}

int Notifications::removeAllObservers(Ref* target)
{
    int count = 0;
    std::erase_if(m_observers, [&](const auto& o) {
        if (o->target != target) return false;
        o->removed = true;
        ++count;
        return true;
    });
    return count;
}

void Notifications::postNotification(const std::string& name, Ref* object)
{
    const auto snapshot = m_observers;
    for (const auto& o : snapshot) {
        if (o->removed || o->name != name) continue;
        // An entry with a filter also skips posts that carry no object.
        if (o->object && o->object != object) continue;
        // Without this reference, a callback that drops the target's last owner would destroy it
        // in the middle of its own call.
        RefPtr<Ref> keep(o->target);
        o->callback(object);
    }
}

} // namespace engine
