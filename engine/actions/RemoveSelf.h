// Removes the target from its parent, with cleanup by default (its actions and schedules stop,
// this one included). The target may be destroyed by it; nothing of it is touched afterwards.
#pragma once

#include "engine/actions/InstantAction.h"

namespace engine {

class RemoveSelf : public InstantAction {
public:
    // Autoreleased.
    static RemoveSelf* create(bool cleanup = true);

    void update(float t) override;
    RemoveSelf* clone() const override;

private:
    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}

    bool m_cleanup;
};

} // namespace engine
