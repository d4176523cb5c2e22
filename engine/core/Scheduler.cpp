/*
 * Drives engine functions, per-target updates and named timers from one update call a frame. The
 * entries live in flat vectors that fix the calling order, while m_targets maps each target to its
 * own entries for lookup, pausing and removal. Removing only marks an entry and drops it from its
 * record; compact frees it when no walk is in progress. That split lets callbacks change the
 * schedule while the vectors are being walked.
 */
#include "engine/core/Scheduler.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A call falls due when less than this is left: frame times summed in floats land a hair short
// of an interval they add up to (five frames of 0.1 s against 0.5 s).
constexpr float kDueTolerance = 1e-5f;

// Closes the gaps in place and keeps the order of the survivors. The write position never passes
// the read position, so no unread entry is overwritten.
template <class Entry>
void eraseRemoved(std::vector<Entry*>& entries)
{
    auto kept = entries.begin();
    for (Entry* entry : entries) {
        if (entry->removed) {
            delete entry;
        } else {
            *kept++ = entry;
        }
    }
    entries.erase(kept, entries.end());
}

} // namespace

// The target records only borrow these entries, so the vectors alone free them. A new update sits
// in either m_updates or m_newUpdates, never both, so nothing is deleted twice.
Scheduler::~Scheduler()
{
    for (UpdateEntry* entry : m_updates) delete entry;
    for (UpdateEntry* entry : m_newUpdates) delete entry;
    for (TimerEntry* entry : m_timers) delete entry;
    for (FunctionEntry* entry : m_functions) delete entry;
}

Scheduler::TargetRecord& Scheduler::recordFor(const Ref* target, bool paused)
{
    auto [it, inserted] = m_targets.try_emplace(target);
    if (inserted) it->second.paused = paused;
    return it->second;
}

// Dropping the record also drops its pause state, and any reference to the record is dead
// afterwards.
void Scheduler::forgetIfEmpty(const Ref* target)
{
    auto it = m_targets.find(target);
    if (it != m_targets.end() && !it->second.update && it->second.timers.empty()) m_targets.erase(it);
}

void Scheduler::insertUpdate(UpdateEntry* entry)
{
    // upper_bound lands behind equal priorities: adding priority 0 to 0, 0, 5 inserts at index 2,
    // which keeps the order of scheduling.
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), entry->priority,
                               [](int priority, const UpdateEntry* e) { return priority < e->priority; });
    m_updates.insert(at, entry);
}

void Scheduler::scheduleUpdateForTarget(Node* target, int priority, bool paused)
{
    if (!target) return;
    TargetRecord& record = recordFor(target, paused);
    if (record.update) return;
    auto* entry = new UpdateEntry{target, priority, record.paused};
    record.update = entry;
    // An insert in the middle would shift entries under the running index loop, calling one twice
    // or skipping one.
    if (m_updating) {
        m_newUpdates.push_back(entry);
    } else {
        insertUpdate(entry);
    }
}

void Scheduler::unscheduleUpdateForTarget(const Ref* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end() || !it->second.update) return;
    it->second.update->removed = true;
    // With the record's pointer cleared, the target can schedule a fresh update at once, while the
    // marked entry still waits to be freed.
    it->second.update = nullptr;
    m_needsCompaction = true;
    forgetIfEmpty(target);
}

void Scheduler::schedule(TickCallback callback, Ref* target, std::string_view name, float interval, unsigned repeat,
                         float delay, bool paused)
{
    if (!callback || !target) return;
    interval = std::max(0.f, interval);
    TargetRecord& record = recordFor(target, paused);
    for (TimerEntry* timer : record.timers) {
        if (timer->name == name) {
            // The running countdown is left alone: with 1.5 s left of a 2 s interval, a change to
            // 0.5 still waits the 1.5 s and counts by 0.5 after that.
            timer->interval = interval;
            return;
        }
    }
    // A delay of 0 or less means the first call comes after one full interval, not at once.
    auto* timer = new TimerEntry{target, std::string(name), std::move(callback), interval, repeat,
                                 delay > 0 ? delay : interval, 0, 0, record.paused};
    record.timers.push_back(timer);
    m_timers.push_back(timer);
}

void Scheduler::schedule(TickCallback callback, Ref* target, std::string_view name, float interval, bool paused)
{
    schedule(std::move(callback), target, name, interval, kRepeatForever, 0, paused);
}

void Scheduler::removeTimer(TargetRecord& record, size_t index)
{
    record.timers[index]->removed = true;
    // Only the record forgets the timer here; m_timers still holds it until compaction.
    record.timers.erase(record.timers.begin() + long(index));
    m_needsCompaction = true;
}

void Scheduler::unschedule(const Ref* target, std::string_view name)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    auto& timers = it->second.timers;
    for (size_t i = 0; i < timers.size(); ++i) {
        if (timers[i]->name == name) {
            removeTimer(it->second, i);
            forgetIfEmpty(target);
            return;
        }
    }
}

bool Scheduler::isScheduled(const Ref* target, std::string_view name) const
{
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return false;
    const auto& timers = it->second.timers;
    return std::any_of(timers.begin(), timers.end(), [&](const TimerEntry* t) { return t->name == name; });
}

void Scheduler::unscheduleAllForTarget(const Ref* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    if (it->second.update) it->second.update->removed = true;
    for (TimerEntry* timer : it->second.timers) timer->removed = true;
    m_targets.erase(it);
    m_needsCompaction = true;
}

void Scheduler::unscheduleAll()
{
    for (auto& [target, record] : m_targets) {
        if (record.update) record.update->removed = true;
        for (TimerEntry* timer : record.timers) timer->removed = true;
    }
    m_targets.clear();
    m_needsCompaction = true;
    // Inside update the loops still index these vectors, so freeing is left to the compaction at
    // its end.
    if (!m_updating) compact();
}

void Scheduler::pauseTarget(const Ref* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    TargetRecord& record = it->second;
    record.paused = true;
    // The flag is copied into each entry so that the frame walk needs no map lookup.
    if (record.update) record.update->paused = true;
    for (TimerEntry* timer : record.timers) timer->paused = true;
}

void Scheduler::resumeTarget(const Ref* target)
{
    auto it = m_targets.find(target);
    if (it == m_targets.end()) return;
    TargetRecord& record = it->second;
    record.paused = false;
    if (record.update) record.update->paused = false;
    for (TimerEntry* timer : record.timers) timer->paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const
{
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

void Scheduler::scheduleFunction(std::function<void(float)> fn, const void* key)
{
    // Removing first keeps one live entry per key. An empty function therefore just unschedules,
    // and a replacement moves to the end of the order.
    unscheduleFunction(key);
    if (fn) m_functions.push_back(new FunctionEntry{std::move(fn), key});
}

void Scheduler::unscheduleFunction(const void* key)
{
    for (FunctionEntry* entry : m_functions) {
        if (entry->key == key && !entry->removed) {
            entry->removed = true;
            m_needsCompaction = true;
        }
    }
}

void Scheduler::tick(TimerEntry& timer, float dt)
{
    timer.sinceCall += dt;
    timer.untilDue -= dt;
    if (timer.untilDue > kDueTolerance) return;
    const float elapsed = timer.sinceCall;
    timer.sinceCall = 0;
    ++timer.calls;
    // The count already includes this call: with repeat 2, calls 1 and 2 stay scheduled and call 3
    // removes the timer, then still runs below.
    if (timer.repeat != kRepeatForever && timer.calls > timer.repeat) {
        // Unscheduled before the call, so the callback may schedule the same name afresh. The entry
        // itself (and its callable) is freed only at the next compaction, after this walk.
        auto it = m_targets.find(timer.target);
        auto& timers = it->second.timers;
        removeTimer(it->second, size_t(std::find(timers.begin(), timers.end(), &timer) - timers.begin()));
        forgetIfEmpty(timer.target);
    } else {
        // Keep the phase, but drop calls missed by a long frame: at most one call per frame.
        const float overshoot = -timer.untilDue;
        // With interval 0.5, 0.1 s left and a frame of 1.25 s, the overshoot is 1.15; fmod leaves
        // 0.15, so the next call is due in 0.35 s and two missed calls are dropped. The clamp
        // covers a call made slightly early within the tolerance.
        timer.untilDue = timer.interval > 0 ? timer.interval - std::fmod(std::max(0.f, overshoot), timer.interval) : 0;
    }
    // Comes last because the callback may reschedule or remove this very timer; its state is
    // already settled by then.
    timer.callback(elapsed);
}

void Scheduler::compact()
{
    if (!m_needsCompaction) return;
    m_needsCompaction = false;
    eraseRemoved(m_updates);
    eraseRemoved(m_timers);
    eraseRemoved(m_functions);
}

void Scheduler::update(float dt)
{
    if (m_updating) return; // not re-entrant
    // Scaled once up front, so a time scale changed by a callback applies from the next frame.
    dt *= m_timeScale;
    compact();
    m_updating = true;
    // Counted before anything runs: whatever a call schedules waits for the next frame.
    const size_t functions = m_functions.size();
    const size_t timers = m_timers.size();
    for (size_t i = 0; i < functions; ++i) {
        // Indexed afresh each time, since a callback that schedules can make the vector
        // reallocate.
        FunctionEntry* entry = m_functions[i];
        if (!entry->removed) entry->function(dt);
    }
    // The size is safe to read here: while m_updating is set, new updates go to m_newUpdates.
    for (size_t i = 0, n = m_updates.size(); i < n; ++i) {
        UpdateEntry* entry = m_updates[i];
        if (!entry->removed && !entry->paused) entry->target->update(dt);
    }
    for (size_t i = 0; i < timers; ++i) {
        TimerEntry* entry = m_timers[i];
        if (!entry->removed && !entry->paused) tick(*entry, dt);
    }
    m_updating = false;
    for (UpdateEntry* entry : m_newUpdates) {
        // Scheduled and unscheduled within the same walk: it never reached m_updates, so compact
        // would not free it.
        if (entry->removed) {
            delete entry;
        } else {
            insertUpdate(entry);
        }
    }
    m_newUpdates.clear();
    compact();
}

} // namespace engine
