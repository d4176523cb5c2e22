// Runs actions together; it lasts as long as the longest, and each part ends at its own time.
#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/actions/ActionList.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Spawn : public TimedAction {
public:
    // Autoreleased. Null entries are skipped.
    static Spawn* create(std::initializer_list<FiniteAction*> actions);
    static Spawn* create(const std::vector<FiniteAction*>& actions);
    // Null-terminated: `Spawn::create(a, b, nullptr)`; anything after the first null is ignored.
    template <class... More>
    static Spawn* create(FiniteAction* first, More... more)
    {
        return create(actionsBeforeNull(first, more...));
    }

    ~Spawn() override;

    // Starts every part now, so they all read their start values at the same moment.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;

private:
    Spawn(std::vector<FiniteAction*> actions, float duration);

    std::vector<FiniteAction*> m_actions; // strong
    std::vector<bool> m_running;              // parts started and not yet finished
};

} // namespace engine
