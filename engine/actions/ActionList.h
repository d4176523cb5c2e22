// The null-terminated argument lists that Sequence::create and Spawn::create take besides a list:
// `create(a, b, c, nullptr)`.
#pragma once

#include "engine/actions/FiniteAction.h"

#include <type_traits>
#include <vector>

namespace engine {

// The actions before the first null; anything after it is ignored.
template <class... More>
std::vector<FiniteAction*> actionsBeforeNull(FiniteAction* first, More... more)
{
    static_assert((std::is_convertible_v<More, FiniteAction*> && ...),
                  "Sequence::create and Spawn::create take actions and a closing nullptr");
    std::vector<FiniteAction*> actions{first, static_cast<FiniteAction*>(more)...};
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            actions.resize(i);
            break;
        }
    }
    return actions;
}

} // namespace engine
