// Runs actions one after another. The time a finished step overshoots its end carries into the
// next step, so a sequence keeps the pace of its parts whatever the frame times are.
#pragma once

#include "engine/actions/TimedAction.h"

#include <type_traits>
#include <vector>

namespace engine {

class Sequence : public TimedAction {
public:
    // The steps in order; null entries are skipped, and no steps make a sequence of
    // 0 s that does nothing: `make<Sequence>(a, b, c)` or `make<Sequence>(list)`.
    explicit Sequence(const std::vector<FiniteAction*>& steps);
    template <class... Steps>
        requires(std::is_convertible_v<Steps, FiniteAction*> && ...)
    explicit Sequence(Steps&&... steps) : Sequence(std::vector<FiniteAction*>{static_cast<FiniteAction*>(steps)...})
    {
    }

    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;

    const std::vector<FiniteAction*>& getActions() const { return m_actions; }

private:
    std::vector<FiniteAction*> m_actions; // strong
    std::vector<float> m_ends;                // end of each step, seconds from the start
    size_t m_current = 0;                     // the step now running (or next to start)
    bool m_currentStarted = false;
};

} // namespace engine
