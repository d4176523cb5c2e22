// Per-frame updates and interval callbacks, paused and resumed per target.
//
// Each frame runs, in this order: the engine functions (the action manager's step), the
// per-frame updates by priority, then the interval callbacks in order of scheduling.
//
// Walking while changing: a callback may schedule or unschedule anything, itself included. Entries
// removed during the walk are only marked and freed after it (so a callable that unschedules
// itself finishes its call), are not called again in the same frame; entries added run next frame;
// a target paused during the walk is not called again in it.
//
// A target's pause is kept with what it has scheduled: pausing a target with nothing scheduled
// does nothing, and `paused` applies when the target has nothing scheduled yet (otherwise the
// new entry joins the target's state). Paused entries keep their timing where it stood.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Scheduler : public Ref {
public:
    Scheduler() = default;
    ~Scheduler() override;

    // target->update(dt) every frame; lower priority numbers run first, then in order of scheduling.
    // The target is not retained; it must unschedule (Node::cleanup does) before it dies.
    // A target that already has an update keeps it as it is.
    void scheduleUpdateForTarget(Node* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const Ref* target);

    // callback(elapsed) every `interval` seconds (0: every frame), `repeat` extra times after the
    // first (kRepeatForever for no end), first call after `delay`. At most one call per frame per
    // callback; `elapsed` is the time since the previous call. A callback is known by its target
    // and its name: scheduling the same target and name again only changes its interval (the
    // callable first given stays). The target is not retained and pauses with the target; the
    // scheduler keeps the callable until it is unscheduled, so whatever it captures must outlive
    // that (Node::cleanup unschedules everything of a node).
    void schedule(TickCallback callback, Ref* target, std::string_view name, float interval, unsigned repeat,
                  float delay, bool paused);
    void schedule(TickCallback callback, Ref* target, std::string_view name, float interval, bool paused);
    void unschedule(const Ref* target, std::string_view name);
    bool isScheduled(const Ref* target, std::string_view name) const;
    void unscheduleAllForTarget(const Ref* target);
    // Every target's updates and callbacks; the engine functions stay.
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Engine-internal callbacks of no target (the action manager's step).
    // Run before every target update, never paused. Keyed by `key` for removal; scheduling a
    // key again replaces its function.
    void scheduleFunction(std::function<void(float)> fn, const void* key);
    void unscheduleFunction(const void* key);

    // Multiplies dt for everything it drives (1 by default).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    void update(float dt);

    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

private:
    struct UpdateEntry {
        Node* target; // raw: see scheduleUpdateForTarget
        int priority;
        bool paused;
        bool removed = false; // freed at the next compaction
    };
    struct TimerEntry {
        Ref* target; // raw: see schedule
        std::string name;
        TickCallback callback;
        float interval;
        unsigned repeat;   // calls after the first; kRepeatForever for no end
        float untilDue;    // seconds until the next call
        float sinceCall = 0; // seconds since the previous call (or since scheduling)
        unsigned calls = 0;
        bool paused;
        bool removed = false;
    };
    struct FunctionEntry {
        std::function<void(float)> function;
        const void* key;
        bool removed = false;
    };
    // What one target has scheduled; its pause state lives here while it has anything.
    struct TargetRecord {
        UpdateEntry* update = nullptr;
        std::vector<TimerEntry*> timers;
        bool paused = false;
    };

    TargetRecord& recordFor(const Ref* target, bool paused);
    void forgetIfEmpty(const Ref* target);
    void removeTimer(TargetRecord& record, size_t index);
    void tick(TimerEntry& timer, float dt);
    void insertUpdate(UpdateEntry* entry);
    void compact();

    std::vector<UpdateEntry*> m_updates;     // by priority, then order of scheduling
    std::vector<UpdateEntry*> m_newUpdates;  // scheduled during update(); sorted in after it
    std::vector<TimerEntry*> m_timers;       // order of scheduling
    std::vector<FunctionEntry*> m_functions; // order of scheduling
    std::unordered_map<const Ref*, TargetRecord> m_targets;
    float m_timeScale = 1;
    bool m_updating = false;
    bool m_needsCompaction = false;
};

} // namespace engine
