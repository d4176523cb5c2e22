// The callable types the engine calls back through.
//
// Callbacks are plain std::function values: copyable, because actions are cloned and handler
// lists are copied before a send. What a callback captures is its owner's business; each holder
// says in its header how long it keeps the callable. Where the captured object could go away
// before the call (a scene under a pushed scene, a layer removed during a fade), capture a
// RefPtr to it rather than a raw `this`.
#pragma once

#include <functional>

namespace engine {

class Ref;

// No arguments: call actions, answers of the game's questions and gates.
using Callback = std::function<void()>;
// Scheduled callbacks: `dt` is the time since the previous call.
using TickCallback = std::function<void(float dt)>;
// Notifications and the game's value-changed callbacks: the object that was posted or changed.
using ObjectCallback = std::function<void(Ref* object)>;

} // namespace engine
