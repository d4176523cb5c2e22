// Calls a callable, once, when reached: the usual last step of a sequence.
#pragma once

#include "engine/actions/InstantAction.h"
#include "engine/base/Callback.h"
#include "engine/base/RefPtr.h"

namespace engine {

// The action keeps its callable, and whatever the callable captures, for as long as the action
// lives: capture a RefPtr to an object the call must not outlive (a raw `this` of a scene that a
// pushed scene can end would dangle). The node running the action, when the callback needs it, is
// a capture too. An empty callable does nothing.
class Call : public InstantAction {
public:
    // Autoreleased.
    static Call* create(Callback callback);

    void update(float t) override;
    Call* clone() const override;

private:
    explicit Call(Callback callback);

    Callback m_callback;
};

} // namespace engine
