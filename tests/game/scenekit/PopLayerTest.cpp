// The pop layer over a scene with a button (a menu at the same priority, registered earlier), a
// tool-priority handler and a multi-touch layer: what each of them gets while the layer shows.
#include "game/scenekit/PopLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "support/SceneRunnerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using Log = std::vector<std::string>;

// The scene under the pop layer: logs "button", "tool:began" and "layer:began".
class Underneath : public engine::Layer {
public:
    explicit Underneath(Log* log) : m_log(log) {}

    bool init() override
    {
        if (!engine::Layer::init()) return false;
        engine::MenuItem* item = engine::make<engine::MenuItem>([this](engine::MenuItem* item) { pressed(item); });
        item->setContentSize({100, 100});
        item->setPosition(160, 240);
        engine::Menu* menu = engine::make<engine::Menu>(item);
        menu->setPosition(0, 0);
        addChild(menu);
        setTouchEnabled(true); // multi-touch, priority 0
        return true;
    }
    void pressed(engine::Ref*) { m_log->push_back("button"); }
    void onTouchesBegan(const engine::TouchSet&, engine::Event*) override { m_log->push_back("layer:began"); }

private:
    // Not owned: it points at the fixture's log, which has to outlive the scene.
    Log* m_log;
};

// A targeted handler at the tools' priority.
struct Tool : engine::TouchHandler {
    Log* log = nullptr;
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        log->push_back("tool:began");
        // Claims the touch. The handler is registered as swallowing, so the multi-touch layer gets
        // nothing: a tap beside the button logs "tool:began" without "layer:began".
        return true;
    }
};

// Each test gets a running scene with three touch receivers that write to one log; showPop puts
// the layer over them, and takeLog tells what got past it.
class PopLayerTest : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        m_scene = engine::make<engine::Scene>();
        m_scene->addChild(engine::make<Underneath>(&m_log));
        runScene(m_scene);
        m_tool.log = &m_log;
        runner()->getTouchDispatcher()->addTouchHandler(&m_tool, 1, true);
    }
    void TearDown() override
    {
        // The dispatcher was given the address of a fixture member, so the entry is removed before
        // the base fixture's teardown and the end of that member.
        runner()->getTouchDispatcher()->removeDelegate(&m_tool);
        SceneRunnerFixture::TearDown();
    }

    // A pop layer on top of the scene (inside `parent` when given).
    clinic::kit::PopLayer* showPop(bool selfDismiss, engine::Node* parent = nullptr)
    {
        clinic::kit::PopLayer* pop = engine::make<clinic::kit::PopLayer>();
        pop->setIsSelfDismiss(selfDismiss);
        (parent ? parent : m_scene)->addChild(pop, 5);
        step();
        return pop;
    }

    // Empties the log as it returns it, so each check sees just the entries since the previous
    // call.
    Log takeLog() { return std::exchange(m_log, {}); }

    engine::Scene* m_scene = nullptr;
    Log m_log;
    Tool m_tool;
};

TEST_F(PopLayerTest, SelfDismissEatsExactlyTheTouchThatRemovesIt)
{
    // The reference keeps the layer alive once the tap has taken it off the scene; getParent() is
    // read after that.
    engine::RefPtr<clinic::kit::PopLayer> pop(showPop(true));
    tap({160, 240});
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_EQ(takeLog(), Log{}) << "the removing touch reached the scene";
    step();

    tap({160, 240});
    EXPECT_EQ(takeLog(), Log{"button"});
    tap({20, 20});
    EXPECT_EQ(takeLog(), (Log{"tool:began"}));
}

TEST_F(PopLayerTest, WithoutSelfDismissEveryTouchIsEatenUntilTheOwnerRemovesIt)
{
    engine::RefPtr<clinic::kit::PopLayer> pop(showPop(false));
    for (Vec2 p : {Vec2(160, 240), Vec2(20, 20), Vec2(300, 460)}) {
        press(p);
        move(p + Vec2(5, 5));
        release(p + Vec2(5, 5));
        step();
    }
    EXPECT_EQ(takeLog(), Log{});
    EXPECT_EQ(pop->getParent(), m_scene);

    // The owner's way out works with self-dismiss off; the button reacting afterwards shows that
    // the layer no longer claims touches.
    pop->goBackCallBack(nullptr);
    step();
    tap({160, 240});
    EXPECT_EQ(takeLog(), Log{"button"});
}

TEST_F(PopLayerTest, AHiddenPopLayerLetsTouchesThrough)
{
    struct Case {
        const char* name;
        // A layer under a hidden parent still has its own visible flag set, so the second case
        // fails if only that flag is looked at.
        bool hideLayer, hideParent;
    };
    for (const Case& c : {Case{"layer hidden", true, false}, Case{"parent hidden", false, true}}) {
        engine::Layer* parent = engine::make<engine::Layer>();
        m_scene->addChild(parent, 5);
        clinic::kit::PopLayer* pop = showPop(true, parent);
        pop->setVisible(!c.hideLayer);
        parent->setVisible(!c.hideParent);
        tap({160, 240});
        EXPECT_EQ(takeLog(), Log{"button"}) << c.name;
        EXPECT_EQ(pop->getParent(), parent) << c.name << ": a hidden pop layer dismissed itself";
        // Takes the pop layer away with it, so the next case starts without one.
        parent->removeFromParent();
        step();
    }
}

TEST_F(PopLayerTest, RemovingTakesTheBackgroundSpriteAlongAndIsSafeTwice)
{
    engine::Sprite* shade = engine::make<engine::Sprite>();
    // The shade is a sibling of the pop layer, not a child, so removing the layer would not by
    // itself take the shade along; closeView has to.
    m_scene->addChild(shade, 4);
    engine::RefPtr<clinic::kit::PopLayer> pop(showPop(true));
    pop->setBackgroundSprite(shade);
    pop->closeView(nullptr);
    EXPECT_EQ(pop->getParent(), nullptr);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u) << "the background sprite stayed";
    // The layer has no parent by now; the second removal must do nothing, and the RefPtr keeps the
    // object valid for the call.
    pop->removeFromParent();
    step();
}

TEST_F(PopLayerTest, NodesGivenToCreateBecomeChildrenInOrderUpToTheFirstNull)
{
    engine::Node* a = engine::make<engine::Node>();
    engine::Node* b = engine::make<engine::Node>();
    engine::Node* c = engine::make<engine::Node>();
    clinic::kit::PopLayer* one = engine::make<clinic::kit::PopLayer>(a);
    ASSERT_EQ(one->getChildrenCount(), 1u);
    // The null ends the list and is not added: b, c and null give two children. The
    // single-argument call above shows that a list may also end without it.
    clinic::kit::PopLayer* terminated = engine::make<clinic::kit::PopLayer>(b, c, nullptr);
    ASSERT_EQ(terminated->getChildrenCount(), 2u);
    EXPECT_EQ(terminated->getChildren()[0], b);
    EXPECT_EQ(terminated->getChildren()[1], c);
    EXPECT_TRUE(terminated->getIsSelfDismiss());
    EXPECT_EQ(terminated->getOpacity(), 0) << "a pop layer is transparent";
}

} // namespace
