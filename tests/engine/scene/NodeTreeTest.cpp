// The node tree: drawing order by z, ownership through the child list, and changes made while
// the tree is walked.
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include "engine/scene/Scene.h"

#include "support/SceneRunnerFixture.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::RefPtr;

// Logs "name:draw" when drawn and "name:dtor" when destroyed.
class Recorder : public Node {
public:
    Recorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}

    void draw(engine::Renderer&, const engine::AffineTransform&) override { m_log->push_back(m_name + ":draw"); }
    ~Recorder() override { m_log->push_back(m_name + ":dtor"); }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

using Log = std::vector<std::string>;

class NodeTree : public SceneRunnerFixture {
protected:
    Log draws()
    {
        m_log.clear();
        RecordingRenderer renderer;
        m_root->visit(&renderer, engine::AffineTransform::identity());
        Log out;
        for (auto& e : m_log)
            if (e.ends_with(":draw")) out.push_back(e.substr(0, e.size() - 5));
        return out;
    }
    Recorder* add(const char* name, int z)
    {
        Recorder* r = engine::make<Recorder>(name, &m_log);
        m_root->addChild(r, z);
        return r;
    }

    Log m_log;
    RefPtr<Node> m_root{engine::make<Recorder>("root", &m_log)};
};

TEST_F(NodeTree, DrawsNegativeZBeforeTheParentAndEqualZInArrivalOrder)
{
    Recorder* a = add("a", 0);
    add("b", -1);
    Recorder* c = add("c", 2);
    add("d", 0);
    add("e", -1);
    EXPECT_EQ(draws(), (Log{"b", "e", "root", "a", "d", "c"}));

    m_root->reorderChild(a, 2); // goes after c, the sibling already at 2
    EXPECT_EQ(draws(), (Log{"b", "e", "root", "d", "c", "a"}));
    m_root->reorderChild(c, 2); // same z again: now last of its z
    EXPECT_EQ(draws(), (Log{"b", "e", "root", "d", "a", "c"}));
    m_root->reorderChild(c, -5);
    EXPECT_EQ(draws(), (Log{"c", "b", "e", "root", "d", "a"}));
}

TEST_F(NodeTree, HiddenNodesAreNotDrawnNorTheirChildren)
{
    Recorder* a = add("a", 0);
    a->addChild(engine::make<Recorder>("a1", &m_log));
    add("b", 1);
    a->setVisible(false);
    EXPECT_EQ(draws(), (Log{"root", "b"}));
}

TEST_F(NodeTree, ParentKeepsChildrenAliveAndRemovalReleasesThem)
{
    add("a", 0);
    Recorder* b = add("b", 0);
    b->setTag(7);
    add("c", 0);
    engine::FramePool::current().drain(); // only the parent owns them now
    EXPECT_EQ(m_root->getChildrenCount(), 3u);
    EXPECT_EQ(m_root->getChildByTag(7), b);

    m_root->removeChildByTag(7);
    EXPECT_EQ(m_log, (Log{"b:dtor"}));
    m_log.clear();
    m_root->removeAllChildren();
    EXPECT_EQ(m_log, (Log{"a:dtor", "c:dtor"}));
    m_log.clear();
    m_root.reset();
    EXPECT_EQ(m_log, (Log{"root:dtor"}));
}

TEST_F(NodeTree, ParentDestroyedWithChildrenDestroysThem)
{
    Recorder* a = add("a", 0);
    a->addChild(engine::make<Recorder>("a1", &m_log));
    engine::FramePool::current().drain();
    m_root.reset();
    EXPECT_EQ(m_log, (Log{"root:dtor", "a:dtor", "a1:dtor"}));
}

TEST_F(NodeTree, ChildWithAParentIsNotAddedTwice)
{
    Recorder* a = add("a", 0);
    RefPtr<Node> other(engine::make<Node>());
    other->addChild(a);
    EXPECT_EQ(a->getParent(), m_root.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

// A node that, when drawn, removes a sibling (or itself) from the tree.
class Remover : public Node {
public:
    Node* victim = nullptr;
    int draws = 0;
    void draw(engine::Renderer&, const engine::AffineTransform&) override
    {
        ++draws;
        if (victim) victim->removeFromParent();
        victim = nullptr;
    }
};

TEST_F(NodeTree, VisitSurvivesRemovalsDuringTheWalk)
{
    auto* self = new Remover();
    auto* killer = new Remover();
    m_root->addChild(killer, 0);
    Recorder* later = add("later", 1);
    m_root->addChild(self, 2);
    killer->victim = later;
    self->victim = self;
    self->release();
    killer->release();
    engine::FramePool::current().drain();

    Log drawn = draws();
    EXPECT_EQ(drawn, (Log{"root"})); // "later" was removed before its turn and is not drawn
    EXPECT_EQ(m_log.back(), "later:dtor");
    EXPECT_EQ(m_root->getChildrenCount(), 1u); // only `killer` is left; `self` removed itself safely
}

// Runs a hook when drawn.
class DrawHook : public Node {
public:
    std::function<void()> onDrawn;
    void draw(engine::Renderer&, const engine::AffineTransform&) override
    {
        if (onDrawn) onDrawn();
    }
};

TEST_F(NodeTree, VisitWalksTheChildrenAsTheyWereWhenTheWalkBegan)
{
    Recorder* first = add("first", 0);
    auto* hook = new DrawHook();
    m_root->addChild(hook, 1);
    hook->release();
    add("last", 2);
    hook->onDrawn = [&] {
        m_root->addChild(engine::make<Recorder>("added", &m_log), 2); // arrives after the walk began
        m_root->reorderChild(first, 3);                          // already drawn: not again
        hook->onDrawn = nullptr;
    };
    EXPECT_EQ(draws(), (Log{"root", "first", "last"}));
    EXPECT_EQ(draws(), (Log{"root", "last", "added", "first"}));
}

// Runs a hook when it enters the stage.
class EnterHook : public Node {
public:
    std::function<void()> onEntered;
    int enters = 0;
    void onEnter() override
    {
        Node::onEnter();
        ++enters;
        if (onEntered) onEntered();
    }
};

TEST_F(NodeTree, EnterWalkSurvivesChangesMadeByTheHooks)
{
    // First child: removes the second before its turn and adds a new sibling.
    engine::RefPtr<EnterHook> first(new EnterHook), second(new EnterHook), added(new EnterHook);
    for (EnterHook* n : {first.get(), second.get(), added.get()}) n->release();
    RefPtr<Node> branch(engine::make<Node>());
    branch->addChild(first.get());
    branch->addChild(second.get());
    first->onEntered = [&] {
        second->removeFromParent();
        branch->addChild(added.get());
    };
    engine::Scene* scene = runScene(engine::make<engine::Scene>());
    scene->addChild(branch.get());
    EXPECT_EQ(first->enters, 1);
    EXPECT_EQ(second->enters, 0);
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(added->enters, 1); // entered by addChild, not a second time by the walk
    EXPECT_TRUE(added->isRunning());
}

} // namespace
