// Per-frame updates and interval callbacks, paused and resumed per target.
//
// Walking while changing: update() steps a snapshot; a callback may schedule or unschedule anything.
// Entries removed during the walk are not called again in the same frame; entries added run next frame.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/Ref.h"

#include <functional>
#include <vector>

namespace engine {

class Scheduler : public Ref {
public:
    Scheduler() = default;
    ~Scheduler() override;

    // target->update(dt) every frame; lower priority numbers run first, then in order of scheduling.
    // The target is not retained; it must unschedule (Node::cleanup does) before it dies.
    void scheduleUpdateForTarget(class Node* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const Ref* target);

    // (target->*selector)(elapsed) every `interval` seconds (0: every frame), `repeat` extra times
    // after the first (kRepeatForever for no end), first call after `delay`. At most one call per
    // frame per callback; `elapsed` is the time since the previous call. Scheduling the same
    // target and selector again only changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                          bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Engine-internal callbacks that are not member functions (the action manager's step).
    // Run before every target update. Keyed by `key` for removal.
    void scheduleFunction(std::function<void(float)> fn, const void* key);
    void unscheduleFunction(const void* key);

    // Multiplies dt for everything it drives (1 by default).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    void update(float dt);

    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

private:
    struct UpdateEntry;
    struct TimerEntry;
    struct FunctionEntry;
    std::vector<UpdateEntry*> m_updates;
    std::vector<TimerEntry*> m_timers;
    std::vector<FunctionEntry*> m_functions;
    std::vector<const Ref*> m_pausedTargets;
    float m_timeScale = 1;
    bool m_updating = false;
};

} // namespace engine
