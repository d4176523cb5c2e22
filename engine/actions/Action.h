// The action base: something that changes a node over frames, stepped by the action manager.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // Called once when the action starts on `target` (runAction, or a sequence reaching it).
    // Timed actions read their start values here, not when they are made.
    virtual void startWithTarget(Node* target);
    // Called when the action is removed before finishing, or after it finished. Clears the target.
    virtual void stop();
    // Advances by `dt` seconds of frame time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    // The node it runs on; raw, valid while the action is attached.
    Node* getTarget() const { return m_target; }
    // The node it was started on even when run inside a decorator; set by startWithTarget.
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // A fresh copy, not started. Repeat restarts its inner action, it does not clone.
    virtual Action* clone() const = 0;

protected:
    Action() = default;

    // Composites call out to children whose callbacks may stop (or stop and restart) this very
    // action; they compare the run id they started with before touching their state again.
    unsigned runId() const { return m_runId; }
    bool isSameRun(unsigned id) const { return id == m_runId && m_target != nullptr; }

    Node* m_target = nullptr;         // borrowed: valid while attached (the node owns its running actions)
    Node* m_originalTarget = nullptr; // borrowed: the node it was started on; the action manager only looks it up while the node holds the action
    int m_tag = -1;

private:
    unsigned m_runId = 0; // advanced by every startWithTarget and stop
};

} // namespace engine
