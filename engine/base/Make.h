// The one way engine and game objects are made: constructed, initialised, counted.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <concepts>
#include <utility>

namespace engine {

// Makes a T and hands it back counted.
// - A class that is set up after construction has `bool init(args...)`: make constructs it with
//   no arguments, calls init, and gives an empty pointer when init says no.
// - Any other class (an action, a frame) takes `args` in its constructor; a node made that way is
//   then initialised with init().
// The new object also belongs to the frame's pool until the scene runner drains it at the end of the
// frame, so a raw pointer taken from the result is valid until then even when the counted pointer
// is gone; to keep the object longer, hold a RefPtr or give it to the scene tree.
template <class T, class... Args>
RefPtr<T> make(Args&&... args)
{
    T* object = nullptr;
    if constexpr (requires(T& made) {
                      { made.init(std::declval<Args>()...) } -> std::convertible_to<bool>;
                  }) {
        object = new T();
        if (!object->init(std::forward<Args>(args)...)) {
            object->release();
            return {};
        }
    } else {
        object = new T(std::forward<Args>(args)...);
        if constexpr (requires(T& made) {
                          { made.init() } -> std::convertible_to<bool>;
                      }) {
            if (!object->init()) {
                object->release();
                return {};
            }
        }
    }
    object->releaseAtFrameEnd();
    return RefPtr<T>(object);
}

} // namespace engine
