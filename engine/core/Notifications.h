// Named notifications to observers: an observer object and a callable, with an optional object filter.
//
// Observers are not retained; an observer removes itself (removeAllObservers) before it dies, and
// the callable it gave (kept until then) may capture it raw. During its call the observer is held.
// Posting walks a snapshot of shared entries: an observer removed during a post, itself included,
// is marked and not called again; one added during a post gets the next post.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Notifications {
public:
    static Notifications* instance();

    // callback(posted object) on every post of `name` whose object is `object`; a null `object`
    // accepts every post. An observation is known by its observer and name: the same pair again
    // is ignored.
    void addObserver(Ref* observer, const std::string& name, ObjectCallback callback, Ref* object = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many observations were removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool isObserving(const Ref* target, const std::string& name) const;

    // Forgets every observer (tests).
    static void resetForTests();

private:
    struct Observer;
    std::vector<std::shared_ptr<Observer>> m_observers;
};

} // namespace engine
