// Runs actions on their targets, once per frame, with pause and resume per target.
//
// Walking while changing: an action's callback may add, stop or remove any action or node.
// During update() removed actions are stopped at once but released only when update() returns
// (their slots are left empty), targets first seen during the walk and actions added during it
// take their first step in the next frame, and a target paused during the walk stops stepping
// at once.
//
// A target's pause is kept with its actions: pausing a target that has none does nothing, and
// `paused` in addAction applies when the target has no actions yet (otherwise the action joins
// the target's state).
#pragma once

#include "engine/base/Ref.h"

#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    // Retains the action and calls startWithTarget(target) now. A paused target's actions wait.
    // An action already running (on this or another target) is not added again.
    void addAction(Action* action, Node* target, bool paused);
    // Stop and release; a removed action's stop() runs at once.
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, Node* target) const;
    unsigned numberOfRunningActionsInTarget(Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;
    void removeAllActions();

    // Steps every running action of every unpaused target by dt seconds; finished ones are removed.
    void update(float dt);

private:
    struct Entry {
        Node* target;                 // raw: the node unregisters (stopAllActions) before it dies
        std::vector<Action*> actions; // strong; during update() a removed action leaves a null hole
        bool paused = false;
        bool dead = false; // no actions left; dropped from the map, freed at the next compaction
    };

    Entry* find(const Node* target) const;
    void detach(Entry* entry, size_t index);
    void retire(Entry* entry);
    void compact();

    std::unordered_map<const Node*, Entry*> m_targets; // live entries
    std::vector<Entry*> m_order;       // every entry, in order of first action: stepping is deterministic
    std::vector<Action*> m_releaseAfterUpdate; // removed during update(); released when it returns
    bool m_updating = false;
    bool m_needsCompaction = false;
};

} // namespace engine
