// Runs actions together; it lasts as long as the longest, and each part ends at its own time.
#pragma once

#include "engine/actions/TimedAction.h"

#include <type_traits>
#include <vector>

namespace engine {

class Spawn : public TimedAction {
public:
    // The steps in order (all at once); null entries are skipped, and no steps make a spawn of
    // 0 s that does nothing: `make<Spawn>(a, b, c)` or `make<Spawn>(list)`.
    explicit Spawn(const std::vector<FiniteAction*>& steps);
    template <class... Steps>
        requires(std::is_convertible_v<Steps, FiniteAction*> && ...)
    explicit Spawn(Steps&&... steps) : Spawn(std::vector<FiniteAction*>{static_cast<FiniteAction*>(steps)...})
    {
    }

    ~Spawn() override;

    // Starts every part now, so they all read their start values at the same moment.
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;

private:
    std::vector<FiniteAction*> m_actions; // strong
    std::vector<bool> m_running;              // parts started and not yet finished
};

} // namespace engine
