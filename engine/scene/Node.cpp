#include "engine/scene/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

namespace engine {
namespace {

// Arrival stamps for equal-z ordering; one counter for all nodes keeps the rule simple.
unsigned g_arrivalCounter = 0;

ActionManager* actionManager() { return SceneRunner::instance()->getActionManager(); }
Scheduler* scheduler() { return SceneRunner::instance()->getScheduler(); }

bool drawsBefore(const Node* a, const Node* b)
{
    return a->getZOrder() < b->getZOrder();
}

} // namespace

// A walk over a node's children as the list was when the walk began. It reads the live list until
// the list is about to change; then (childrenWillChange) it takes a copy, retains every child in
// it until the walk ends, and reads the copy from there on. Walks nest strictly (they live on the
// stack), so the owner keeps them as a stack.
class Node::ChildWalk {
public:
    explicit ChildWalk(Node& owner) : m_owner(&owner), m_list(&owner.m_children), m_next(owner.m_walks)
    {
        owner.m_walks = this;
    }
    ~ChildWalk()
    {
        if (m_owner) m_owner->m_walks = m_next;
        for (Node* child : m_copy) child->release();
    }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

    size_t size() const { return m_list->size(); }
    Node* operator[](size_t i) const { return (*m_list)[i]; }

    // Before the owner's list changes. Idempotent.
    void takeCopy()
    {
        if (m_list == &m_copy) return;
        m_copy = *m_list;
        for (Node* child : m_copy) child->retain();
        m_list = &m_copy;
    }
    // The owner is being destroyed: keep the copy, forget the owner.
    void detach() { m_owner = nullptr; }
    ChildWalk* next() const { return m_next; }

private:
    Node* m_owner;
    const std::vector<Node*>* m_list;   // the owner's list, or m_copy
    std::vector<Node*> m_copy;          // strong
    ChildWalk* m_next;
};

Node::Node() = default;

Node::~Node()
{
    for (ChildWalk* walk = m_walks; walk; walk = walk->next()) {
        walk->takeCopy();
        walk->detach();
    }
    // Normally cleanup() has run already; a node released without it must not leave the
    // scheduler or the action manager holding a dangling target.
    if (ActionManager* am = actionManager()) am->removeAllActionsFromTarget(this);
    if (Scheduler* s = scheduler()) {
        s->unscheduleUpdateForTarget(this);
        s->unscheduleAllForTarget(this);
    }
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
}

bool Node::init() { return true; }

// --- placement ---

void Node::setPosition(const Vec2& position) { m_position = position; }
void Node::setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }

Vec2 Node::getAnchorPointInPoints() const
{
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
void Node::setContentSize(const Size& size) { m_contentSize = size; }
void Node::setScaleX(float sx) { m_scaleX = sx; }
void Node::setScaleY(float sy) { m_scaleY = sy; }
void Node::setRotation(float degrees) { m_rotation = degrees; }

bool Node::isVisibleInTree() const
{
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

// --- tree ---

void Node::addChild(Node* child, int zOrder, int tag)
{
    if (!child) return;
    if (child->m_parent) {
        log("Node::addChild: the child already has a parent; ignored");
        return;
    }
    if (child == this) return;
    child->retain();
    child->m_tag = tag;
    child->m_parent = this;
    insertChild(child, zOrder);
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int zOrder)
{
    if (child) addChild(child, zOrder, child->m_tag);
}

void Node::addChild(Node* child)
{
    if (child) addChild(child, child->m_zOrder, child->m_tag);
}

void Node::insertChild(Node* child, int zOrder)
{
    child->m_zOrder = zOrder;
    child->m_orderOfArrival = ++g_arrivalCounter;
    // After every sibling of the same z: equal z keep their order of arrival.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), child, drawsBefore);
    childrenWillChange();
    m_children.insert(at, child);
}

void Node::sortChildren()
{
    childrenWillChange();
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_zOrder != b->m_zOrder) return a->m_zOrder < b->m_zOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
}

void Node::childrenWillChange()
{
    for (ChildWalk* walk = m_walks; walk; walk = walk->next()) walk->takeCopy();
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::detachChild(Node* child, size_t /*index*/, bool cleanup)
{
    // The exit hooks may change this list (even remove the child themselves): look it up again after.
    child->retain();
    if (m_running && child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end() && child->m_parent == this) {
        childrenWillChange();
        m_children.erase(it);
        child->m_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    childrenWillChange();
    std::vector<Node*> children;
    children.swap(m_children);
    for (Node* child : children) {
        if (m_running && child->m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    childrenWillChange();
    m_children.erase(it);
    insertChild(child, zOrder);
}

// --- transforms ---

// The linear part is keyed by the values it was built from rather than invalidated by the setters:
// subclasses write the members directly, and comparing three floats costs far less than the sine
// and cosine it saves. The defaults (scale 1, rotation 0) give the identity the cache starts with.
AffineTransform Node::nodeToParentTransform() const
{
    if (m_scaleX != m_linearFrom[0] || m_scaleY != m_linearFrom[1] || m_rotation != m_linearFrom[2]) {
        const AffineTransform linear =
            AffineTransform::scaling(m_scaleX, m_scaleY).concat(AffineTransform::rotationDegrees(m_rotation));
        m_linear[0] = linear.a;
        m_linear[1] = linear.b;
        m_linear[2] = linear.c;
        m_linear[3] = linear.d;
        m_linearFrom[0] = m_scaleX;
        m_linearFrom[1] = m_scaleY;
        m_linearFrom[2] = m_rotation;
    }
    const Vec2 anchor = getAnchorPointInPoints();
    // Scale and rotate about the anchor; then place the anchor at the position, or, for nodes
    // that ignore it, the unscaled lower-left corner at the position.
    Vec2 placed = m_position;
    if (m_ignoreAnchorPointForPosition) placed += anchor;
    const float a = m_linear[0], b = m_linear[1], c = m_linear[2], d = m_linear[3];
    return {a, b, c, d, placed.x - anchor.x * a - anchor.y * c, placed.y - anchor.x * b - anchor.y * d};
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverse(); }

AffineTransform Node::nodeToWorldTransform() const
{
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Rect Node::boundingBox() const
{
    return nodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- stage ---
// Each walk skips children that left this node meanwhile and children already in the target state
// (a child added during onEnter was entered by addChild).

void Node::onEnter()
{
    m_running = true;
    resumeSchedulerAndActions();
    ChildWalk walk(*this);
    for (size_t i = 0; i < walk.size(); ++i)
        if (Node* child = walk[i]; m_running && child->m_parent == this && !child->m_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish()
{
    ChildWalk walk(*this);
    for (size_t i = 0; i < walk.size(); ++i)
        if (Node* child = walk[i]; m_running && child->m_parent == this && child->m_running) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    ChildWalk walk(*this);
    for (size_t i = 0; i < walk.size(); ++i)
        if (Node* child = walk[i]; child->m_parent == this && child->m_running) child->onExitTransitionDidStart();
}

void Node::onExit()
{
    pauseSchedulerAndActions();
    m_running = false;
    ChildWalk walk(*this);
    for (size_t i = 0; i < walk.size(); ++i)
        if (Node* child = walk[i]; child->m_parent == this && child->m_running) child->onExit();
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    ChildWalk walk(*this);
    for (size_t i = 0; i < walk.size(); ++i)
        if (Node* child = walk[i]; child->m_parent == this) child->cleanup();
}

// --- drawing ---

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (!m_visible) return;
    const AffineTransform toWorld = nodeToParentTransform().concat(parentToWorld);
    ChildWalk children(*this);
    size_t i = 0;
    for (; i < children.size() && children[i]->m_zOrder < 0; ++i)
        if (children[i]->m_parent == this) children[i]->visit(renderer, toWorld);
    if (renderer) {
        if (renderer->wantsNodeNames()) renderer->setNodeName(describeForChecks());
        draw(*renderer, toWorld);
    }
    for (; i < children.size(); ++i)
        if (children[i]->m_parent == this) children[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

std::string Node::describeForChecks() const
{
    // The class, its tag and the chain of parents' classes: enough to find the node in a scene.
    std::string text;
    for (const Node* n = this; n; n = n->m_parent) {
        const char* mangled = typeid(*n).name();
        int status = 0;
        char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string name = status == 0 && plain ? plain : mangled;
        std::free(plain);
        if (n->m_tag != -1) name += " #" + std::to_string(n->m_tag);
        text += text.empty() ? name : " in " + name;
        if (n != this && text.size() > 200) break;
    }
    return text;
}

// --- actions ---

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    if (ActionManager* am = actionManager()) am->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions()
{
    if (ActionManager* am = actionManager()) am->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    if (ActionManager* am = actionManager()) am->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    if (ActionManager* am = actionManager()) am->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    ActionManager* am = actionManager();
    return am ? am->getActionByTag(tag, const_cast<Node*>(this)) : nullptr;
}

unsigned Node::numberOfRunningActions() const
{
    ActionManager* am = actionManager();
    return am ? am->numberOfRunningActionsInTarget(const_cast<Node*>(this)) : 0;
}

// --- schedules ---

void Node::scheduleUpdate()
{
    if (Scheduler* s = scheduler()) s->scheduleUpdateForTarget(this, 0, !m_running);
}

void Node::unscheduleUpdate()
{
    if (Scheduler* s = scheduler()) s->unscheduleUpdateForTarget(this);
}

void Node::update(float) {}

void Node::schedule(std::string_view name, TickCallback callback, float interval)
{
    if (Scheduler* s = scheduler())
        s->schedule(std::move(callback), this, name, interval, Scheduler::kRepeatForever, 0, !m_running);
}

void Node::scheduleOnce(std::string_view name, TickCallback callback, float delay)
{
    if (Scheduler* s = scheduler()) s->schedule(std::move(callback), this, name, 0, 0, delay, !m_running);
}

void Node::unschedule(std::string_view name)
{
    if (Scheduler* s = scheduler()) s->unschedule(this, name);
}

void Node::unscheduleAllCallbacks()
{
    if (Scheduler* s = scheduler()) {
        s->unscheduleAllForTarget(this);
        s->unscheduleUpdateForTarget(this);
    }
}

void Node::pauseSchedulerAndActions()
{
    if (Scheduler* s = scheduler()) s->pauseTarget(this);
    if (ActionManager* am = actionManager()) am->pauseTarget(this);
}

void Node::resumeSchedulerAndActions()
{
    if (Scheduler* s = scheduler()) s->resumeTarget(this);
    if (ActionManager* am = actionManager()) am->resumeTarget(this);
}

} // namespace engine
