// The scene-tree node: placement, children, transforms, stage hooks, actions and schedules.
//
// Changing the tree while it is walked: visit() and the stage hooks walk the child list as it was
// when the walk began (each child retained for the rest of the walk once the list changes), so a
// callback may add or remove any node, itself included. The list is copied only when it changes
// during a walk.
#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Callback.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    Node();

    virtual bool init();
    ~Node() override;

    // --- placement (design units, degrees clockwise) ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }

    // Fraction of the content size; the pivot for scale and rotation.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    // The anchor in the node's own units (anchor × content size).
    Vec2 getAnchorPointInPoints() const;
    // Layers and scenes ignore their anchor for placement: their lower-left corner sits at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Only meaningful when x and y scale agree; returns the x scale.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // This node and every ancestor visible.
    bool isVisibleInTree() const;

    // --- colour (tint and opacity of what the node draws; plain nodes draw nothing) ---
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Rgb& color) { m_color = color; }
    const Rgb& getColor() const { return m_color; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    // What scripts and logs call the node ("next", "splinter"; a scene's name is its id). Empty
    // unless set; the engine never reads it.
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& getName() const { return m_name; }
    // Free-form pointer for the game; not owned.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // --- tree ---
    // Children are kept sorted by z-order; equal z keep their order of arrival.
    virtual void addChild(Node* child, int zOrder, int tag);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child);
    int getZOrder() const { return m_zOrder; }
    Node* getParent() const { return m_parent; }
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    // First child with the tag, or null.
    Node* getChildByTag(int tag) const;
    // Cleanup stops the child's actions and schedules (and its subtree's) before it is released.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    // Moves the child to its new z-order (after any siblings of that z).
    virtual void reorderChild(Node* child, int zOrder);

    // --- transforms ---
    // The rotation's sine and cosine are cached and recomputed only when scale or rotation change
    // (however they were changed); the translation is a few multiply-adds and is built each call.
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // Touch location (GL coordinates) into this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // (0, 0, content size) through nodeToParentTransform.
    Rect boundingBox() const;

    // --- stage ---
    // Called when the node (or an ancestor) joins the running scene; overrides call the base first.
    virtual void onEnter();
    // After the transition that brought the node in has finished.
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    // Called when leaving the stage; overrides call the base (input unregisters here).
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops actions and schedules of this node and its subtree.
    virtual void cleanup();

    // --- drawing ---
    // Draws this node and its children in z-order (negative z before the node itself).
    // `renderer` may be null: the walk still runs (hooks, transforms) but nothing is drawn.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    // Draws the node alone; `nodeToWorld` maps its own space to world (design) space.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // "Sprite #6001 in ToolTray in SplinterScene": what a damage check names when this node's
    // pixels were not tracked.
    std::string describeForChecks() const;

    // --- actions (run through the scene runner's action manager) ---
    // Returns the action; the node retains it while it runs.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;
    // Shows one frame of a frame animation (Animate calls it; `frame` is a sprite frame, owned
    // by the animation). Plain nodes show nothing; the sprite class overrides it.
    virtual void setDisplayFrameFromAnimation(Ref* frame) { (void)frame; }

    // --- schedules (through the scene runner's scheduler; paused while off the stage) ---
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls `callback` every `interval` seconds (0: every frame), known by this node and `name`
    // (scheduling a name again only changes its interval). The callable is kept until it is
    // unscheduled or the node is cleaned up, so capturing this node's `this` is safe.
    void schedule(std::string_view name, TickCallback callback, float interval = 0);
    void scheduleOnce(std::string_view name, TickCallback callback, float delay);
    void unschedule(std::string_view name);
    void unscheduleAllCallbacks();

    // Freezes (or unfreezes) this node's actions and schedules where they are.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

protected:
    // Sort helper for subclasses that keep extra child lists.
    void sortChildren();
    // Must be called before m_children is changed other than through the tree methods above: walks
    // in progress over this node take their copy of the list here.
    void childrenWillChange();

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    bool m_visible = true;
    bool m_ignoreAnchorPointForPosition = false;
    uint8_t m_opacity = 255;
    Rgb m_color;
    int m_tag = -1;
    std::string m_name;
    void* m_userData = nullptr; // borrowed: never used by the engine; its owner keeps it valid
    int m_zOrder = 0;
    unsigned m_orderOfArrival = 0;
    bool m_running = false;

    Node* m_parent = nullptr;        // raw: the parent owns us; cleared on removal
    std::vector<Node*> m_children;   // strong: retained on add, released on removal

private:
    class ChildWalk;

    // The scale-and-rotation part of nodeToParentTransform (a, b, c, d) and the values it was built
    // from; rebuilt when they differ, whoever changed them.
    mutable float m_linearFrom[3] = {1, 1, 0};
    mutable float m_linear[4] = {1, 0, 0, 1};
    ChildWalk* m_walks = nullptr;    // walks over m_children in progress, innermost first; not owned

    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
};

// Tag value of a node nobody tagged.
constexpr int kNodeTagInvalid = -1;

} // namespace engine
