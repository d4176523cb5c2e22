// Runs actions one after another. The time a finished step overshoots its end carries into the
// next step, so a sequence keeps the pace of its parts whatever the frame times are.
#pragma once

#include "engine/actions/TimedAction.h"
#include "engine/actions/ActionList.h"

#include <initializer_list>
#include <vector>

namespace engine {

class Sequence : public TimedAction {
public:
    // Autoreleased. Null entries are skipped; no actions make a sequence of 0 s that does nothing.
    static Sequence* create(std::initializer_list<FiniteAction*> actions);
    static Sequence* create(const std::vector<FiniteAction*>& actions);
    // Null-terminated: `Sequence::create(a, b, c, nullptr)`; anything after the first null is ignored.
    template <class... More>
    static Sequence* create(FiniteAction* first, More... more)
    {
        return create(actionsBeforeNull(first, more...));
    }

    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;

    const std::vector<FiniteAction*>& getActions() const { return m_actions; }

private:
    Sequence(std::vector<FiniteAction*> actions, std::vector<float> ends, float duration);

    std::vector<FiniteAction*> m_actions; // strong
    std::vector<float> m_ends;                // end of each step, seconds from the start
    size_t m_current = 0;                     // the step now running (or next to start)
    bool m_currentStarted = false;
};

} // namespace engine
