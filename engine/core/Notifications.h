// Named notifications to observers: a target and a member function, with an optional object filter.
//
// Observers are not retained; an observer removes itself (removeAllObservers) before it dies.
// Posting walks a snapshot: an observer removed during a post, itself included, is not called
// again; one added during a post gets the next post.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Notifications {
public:
    static Notifications* getInstance();

    // (target->*selector)(posted object) on every post of `name` whose object is `object`;
    // a null `object` accepts every post. The same target and name again are ignored.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object = nullptr);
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
