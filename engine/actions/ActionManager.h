// Runs actions on their targets, once per frame, with pause and resume per target.
//
// Walking while changing: update() works on a snapshot of the targets and their actions (each
// retained for the step), so an action's callback may add, stop or remove any action or node.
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
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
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
        std::vector<Action*> actions; // strong
        bool paused = false;
    };
    std::unordered_map<Node*, Entry> m_targets;
    std::vector<Node*> m_order; // targets in order of first action, so stepping is deterministic
};

} // namespace engine
