// Popups: the dimming mask, touches kept from what lies below while the layer's own controls
// work, the drop-down's fall and rise, and hiding with removal.
#include "support/SceneRunnerFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "game/draw/DropDownPopup.h"
#include "game/draw/MenuButton.h"
#include "game/draw/Popup.h"

#include <string>
#include <vector>

using engine::Vec2;
using namespace clinic::studio;

namespace {

// Records what reaches it: touches (as a targeted and a standard handler), control events and
// will-hide calls, as "name" lines.
class Recorder : public engine::Ref, public engine::TouchHandler, public engine::MultiTouchHandler {
public:
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        log.push_back("targeted");
        return true;
    }
    void onTouchesBegan(const engine::TouchSet&, engine::Event*) override { log.push_back("standard"); }
    void tapped(engine::Ref*, engine::ControlEvent) { log.push_back("button"); }
    // Looks at the parent at the moment of the call, which tells whether the notice came before or
    // after removal. The cast is unchecked, so the sender has to be a Popup.
    void willHide(engine::Ref* sender)
    {
        auto* layer = static_cast<Popup*>(sender);
        log.push_back(layer->getParent() ? "will-hide on stage" : "will-hide off stage");
        lastSender = sender;
    }

    std::vector<std::string> log;
    // Kept as a bare address for comparison, since the layer may be destroyed before the test
    // looks at it.
    const void* lastSender = nullptr;
};

class PopupTest : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        m_scene = runScene(engine::make<engine::Scene>());
    }

    // A 200 × 100 layer as the shown node (layers are placed by their lower-left corner).
    static engine::Layer* panel()
    {
        engine::Layer* layer = engine::make<engine::Layer>();
        // This size gives the resting place the tests expect on a 320 × 480 screen: x (320 - 200)
        // / 2 = 60 and y (480 - 100) / 2 = 190.
        layer->setContentSize(engine::Size(200, 100));
        return layer;
    }

    engine::Scene* m_scene = nullptr;
};

} // namespace

TEST_F(PopupTest, MaskFadesInAndOut)
{
    Popup* pop = engine::make<Popup>(320, 480);
    m_scene->addChild(pop);
    engine::ColorLayer* mask = pop->getMaskLayer();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getOpacity(), 0);
    // A z-order this low draws the mask beneath the popup's other children, so the shown node is
    // not dimmed.
    EXPECT_EQ(mask->getZOrder(), -999);
    EXPECT_EQ(mask->getContentSize(), engine::Size(320, 480));
    EXPECT_EQ(mask->getColor(), engine::Rgb::black());

    pop->show(false);
    EXPECT_EQ(mask->getOpacity(), 90);
    // The first argument asks for animation and the second for removal, so here the mask clears at
    // once and the popup keeps its parent.
    pop->hide(false, false);
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_EQ(pop->getParent(), m_scene);

    pop->show(true);
    advance(0.2f);
    // Half of the 0.4 s has passed, where an even fade to 90 would stand near 45. The wide bounds
    // leave room for frame timing.
    EXPECT_GT(mask->getOpacity(), 30);
    EXPECT_LT(mask->getOpacity(), 60);
    advance(0.2f);
    EXPECT_EQ(mask->getOpacity(), 90);
    pop->hide(true, false);
    advance(0.4f);
    EXPECT_EQ(mask->getOpacity(), 0);
    // Extra frames give a late removal the chance to happen before the parent is checked.
    step(2);
    EXPECT_EQ(pop->getParent(), m_scene) << "hidden without removal stays";
}

TEST_F(PopupTest, TakesTouchesFromBelowButItsOwnControlsWork)
{
    Recorder* below = engine::make<Recorder>();
    engine::TouchDispatcher* touches = runner()->getTouchDispatcher();
    // The recorder is registered as both kinds of handler because the popup has to hold back both.
    // It claims touches without swallowing them, so a touch that gets through logs "targeted" and
    // then "standard".
    touches->addTouchHandler(below, 0, false);
    touches->addMultiTouchHandler(below, 0);

    Popup* pop = engine::make<Popup>(320, 480);
    engine::Layer* sub = panel();
    MenuButton* button = engine::make<MenuButton>();
    button->setPreferredSize(engine::Size(60, 40));
    button->setPosition(100, 50);   // the middle of the panel, the middle of the screen
    // The button writes to the same log as the handlers below, so one comparison shows both what
    // worked and what was held back.
    button->addHandler(below, engine::ControlEvent::TouchUpInside,
                       [below](auto* sender, auto event) { below->tapped(sender, event); });
    sub->addChild(button);
    pop->setSubNode(sub);
    m_scene->addChild(pop);
    EXPECT_EQ(sub->getPosition(), Vec2(60, 190));

    // The panel rests at (60, 190) and the button at (100, 50) within it, which puts the button's
    // middle at (160, 240). The second tap, at (20, 20), lies outside the panel and must leave no
    // entry. show() is never called here: being on the stage is enough to block touches.
    tap({160, 240});
    tap({20, 20});
    EXPECT_EQ(below->log, (std::vector<std::string>{"button"}));

    pop->removeFromParent();
    tap({20, 20});
    EXPECT_EQ(below->log, (std::vector<std::string>{"button", "targeted", "standard"}))
        << "off the stage it lets touches through";
    // Registered twice, so removed twice; the cast picks which of the two handler bases is meant.
    touches->removeDelegate(static_cast<engine::TouchHandler*>(below));
    touches->removeDelegate(static_cast<engine::MultiTouchHandler*>(below));
}

TEST_F(PopupTest, SubNodeIsReplacedAndTheSameOneKeepsItsPlace)
{
    DropDownPopup* pop = engine::make<DropDownPopup>(320, 480);
    m_scene->addChild(pop);
    // This reference keeps the first panel alive after the popup drops it for the second, so its
    // parent can still be read.
    engine::RefPtr<engine::Layer> first(panel());
    pop->setSubNode(first.get());
    EXPECT_EQ(first->getPosition(), Vec2(60, 480)) << "waits above the top edge";
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0.5f));
    pop->show(false);
    EXPECT_EQ(first->getPosition(), Vec2(60, 190));
    // Setting the node again must not send it back to its waiting place at y 480 while it is on
    // show.
    pop->setSubNode(first.get());
    EXPECT_EQ(first->getPosition(), Vec2(60, 190)) << "the same node again is left alone";

    engine::Layer* second = panel();
    pop->setSubNode(second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), pop);
    EXPECT_EQ(pop->getSubNode(), second);
    // A new node starts above the screen even though the popup has already been shown.
    EXPECT_EQ(second->getPosition(), Vec2(60, 480));
}

TEST_F(PopupTest, DropDownFallsPastTheMiddleAndBouncesBack)
{
    DropDownPopup* pop = engine::make<DropDownPopup>(320, 480);
    engine::Layer* sub = panel();
    pop->setSubNode(sub);
    m_scene->addChild(pop);
    pop->show(true);
    EXPECT_FLOAT_EQ(sub->getScaleY(), 0.8f);
    // The fall takes three legs of 2/15 s, 0.4 s in all. The panel's y goes from 480 to 130, up to
    // 230 and then to rest at 190, while its vertical scale goes from 0.8 through 1.1 and 0.9 to
    // 1.
    advance(2.0f / 15);
    EXPECT_NEAR(sub->getPositionY(), 190 - 60, 0.5);
    EXPECT_NEAR(sub->getScaleY(), 1.1f, 0.01);
    advance(2.0f / 15);
    EXPECT_NEAR(sub->getPositionY(), 190 + 40, 0.5);
    EXPECT_NEAR(sub->getScaleY(), 0.9f, 0.01);
    advance(2.0f / 15);
    EXPECT_EQ(sub->getPosition(), Vec2(60, 190));
    EXPECT_FLOAT_EQ(sub->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(sub->getScaleY(), 1.0f);

    pop->hide(true, false);
    advance(0.2f);
    // Part of the way up, the test asks just that the panel is between its two ends, so it does
    // not depend on the curve of the movement.
    EXPECT_GT(sub->getPositionY(), 190);
    EXPECT_LT(sub->getPositionY(), 480);
    advance(0.2f);
    EXPECT_EQ(sub->getPosition(), Vec2(60, 480));
}

TEST_F(PopupTest, HidingWithRemovalTellsTheOwnerFirst)
{
    struct Case { bool animated; };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.animated ? "animated" : "at once");
        Recorder* owner = engine::make<Recorder>();
        // The step below empties the pool, which would otherwise let the recorder go while the
        // popup's callback still points to it. The release at the end of the loop balances this.
        owner->retain();
        DropDownPopup* pop = engine::make<DropDownPopup>(320, 480);
        pop->setSubNode(panel());
        pop->setOnWillHide([owner](engine::Ref* layer) { owner->willHide(layer); });
        m_scene->addChild(pop);
        pop->show(false);
        step();   // the pool lets go: the scene holds the layer's last reference
        // The address is taken before hiding, because removal can destroy the popup and pop must
        // not be used after that.
        const void* address = pop;

        pop->hide(c.animated, true);
        // In the animated case too the notice arrives as hide() is called, not when the fade ends.
        EXPECT_EQ(owner->log, (std::vector<std::string>{"will-hide on stage"}));
        EXPECT_EQ(owner->lastSender, address);
        if (c.animated) {
            EXPECT_EQ(m_scene->getChildrenCount(), 1u) << "fading out";
            advance(0.4f);
            step();
        }
        EXPECT_EQ(m_scene->getChildrenCount(), 0u) << "gone";
        // Still one entry after the layer has gone, so the removal itself sends no second notice.
        EXPECT_EQ(owner->log.size(), 1u);
        owner->release();
    }
}
