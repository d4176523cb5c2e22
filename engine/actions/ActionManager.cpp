/*
 * Steps the running actions of many nodes once per frame. A node with actions has one live Entry,
 * found by node through m_targets and walked in order of creation through m_order; an entry that
 * loses its last action is retired. Steps and stops can call back into the manager, so update()
 * sets m_updating, which makes removals leave null slots and queue their releases. compact() frees
 * dead entries and closes the gaps before and after the walk, not during it.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager()
{
    // Releasing may destroy callback targets whose destructors call back in: empty everything first.
    std::vector<Entry*> entries;
    entries.swap(m_order);
    m_targets.clear();
    std::vector<Action*> actions;
    actions.swap(m_releaseAfterUpdate);
    for (Entry* entry : entries) {
        for (Action* action : entry->actions) {
            // These join the queued releases, so one loop at the end drops both kinds of reference
            // after the containers are empty.
            if (action) actions.push_back(action);
        }
        delete entry;
    }
    for (Action* action : actions) action->release();
}

ActionManager::Entry* ActionManager::find(const Node* target) const
{
    auto it = m_targets.find(target);
    return it == m_targets.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager: an action is already running; it is not started a second time");
        return;
    }
    Entry*& entry = m_targets[target];
    if (!entry) {
        entry = new Entry{target, {}, paused};
        m_order.push_back(entry);
    }
    // Retained and listed before it starts, so code called from startWithTarget can already find
    // or remove it. The entry is not used after that call.
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::retire(Entry* entry)
{
    // Leaving the map at once means an action added to the same node later gets a new entry, while
    // the dead one waits in m_order for compact().
    m_targets.erase(entry->target);
    entry->dead = true;
    m_needsCompaction = true;
}

void ActionManager::detach(Entry* entry, size_t index)
{
    Action* action = entry->actions[index];
    if (m_updating) {
        // Erasing here would shift later actions down and make the walk in update() skip one: with
        // [a, b, c], removing a at index 0 would put b there just as the walk moves on to index 1.
        entry->actions[index] = nullptr;
        m_needsCompaction = true;
    } else {
        entry->actions.erase(entry->actions.begin() + long(index));
    }
    // The slot is emptied and the entry retired before stop(), so a call back into the manager no
    // longer finds this action.
    if (std::none_of(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; })) retire(entry);
    action->stop();
    if (m_updating) {
        m_releaseAfterUpdate.push_back(action);
    } else {
        action->release(); // may destroy nodes that call back in; the entry is not touched after this
    }
}

void ActionManager::removeAction(Action* action)
{
    if (!action) return;
    // Looked up by the original target because stop() clears the current one. An action that is
    // not in the list itself, such as the inner one of an ease, is left alone.
    Entry* entry = find(action->getOriginalTarget());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it != entry->actions.end()) detach(entry, size_t(it - entry->actions.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            detach(entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    Entry* entry = find(target);
    if (!entry) return;
    std::vector<Action*> actions;
    // The slots are cleared and the entry retired before the first stop(), so an action added by a
    // callback lands in a new entry and survives this removal.
    for (Action*& action : entry->actions) {
        if (action) actions.push_back(action);
        action = nullptr;
    }
    if (!m_updating) entry->actions.clear();
    retire(entry);
    for (Action* action : actions) action->stop();
    if (m_updating) {
        m_releaseAfterUpdate.insert(m_releaseAfterUpdate.end(), actions.begin(), actions.end());
    } else {
        for (Action* action : actions) action->release();
    }
}

void ActionManager::removeAllActions()
{
    // Works on a copy because stopping or releasing an action may add entries to m_order. A target
    // that has lost its actions by its turn is not found and is skipped.
    std::vector<Node*> targets;
    targets.reserve(m_targets.size());
    for (Entry* entry : m_order) {
        if (!entry->dead) targets.push_back(entry->target);
    }
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const
{
    if (Entry* entry = find(target)) {
        for (Action* action : entry->actions) {
            if (action && action->getTag() == tag) return action;
        }
    }
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const
{
    Entry* entry = find(target);
    if (!entry) return 0;
    return unsigned(std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(Node* target)
{
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const
{
    Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::compact()
{
    if (!m_needsCompaction) return;
    m_needsCompaction = false;
    auto live = m_order.begin();
    for (Entry* entry : m_order) {
        if (entry->dead) {
            delete entry;
            continue;
        }
        // Closes the holes in order: [a, null, b] becomes [a, b].
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        *live++ = entry;
    }
    m_order.erase(live, m_order.end());
}

void ActionManager::update(float dt)
{
    if (m_updating) return; // not re-entrant: a nested frame step would see half-walked entries
    compact();
    m_updating = true;
    // Both walks use an index and a count taken up front. Callbacks may append and reallocate the
    // vectors, which would break iterators, but nothing shrinks them while m_updating is set.
    const size_t targets = m_order.size();
    for (size_t i = 0; i < targets; ++i) {
        Entry* entry = m_order[i];
        const size_t count = entry->actions.size();
        for (size_t j = 0; j < count && !entry->dead && !entry->paused; ++j) {
            Action* action = entry->actions[j];
            if (!action) continue;
            // The pointer stays valid even if the step removes the action, since its release is
            // queued until the walk ends.
            action->step(dt);
            // Still in its slot (not removed, or removed and added again, by its own step)?
            if (entry->actions[j] == action && action->isDone()) detach(entry, j);
        }
    }
    // Cleared before the releases, so removals made by destructors they trigger take effect
    // directly instead of joining the queue.
    m_updating = false;
    compact();
    std::vector<Action*> released;
    released.swap(m_releaseAfterUpdate);
    for (Action* action : released) action->release();
}

} // namespace engine
