// Menus: which touches activate which item, the selected look while held, disabled and hidden
// items, priorities against other handlers, and handlers that take the menu away.
#include "engine/ui/Menu.h"

#include "support/SceneRunnerFixture.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/SpriteMenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/StandInPicture.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::SpriteMenuItem;
using engine::Node;
using engine::Vec2;

// Records "name:tag" for every item it is called with.
struct Recorder : engine::Ref {
    explicit Recorder(std::vector<std::string>* log, std::string name = "item") : m_log(log), m_name(std::move(name)) {}
    // The sender must be a menu item, because the cast is unchecked. The log entry is written
    // before the removal below, so the call is on record even when it takes its own menu away.
    void onItem(engine::Ref* sender)
    {
        m_log->push_back(m_name + ":" + std::to_string(static_cast<MenuItem*>(sender)->getTag()));
        if (m_removeOnActivate) m_removeOnActivate->removeFromParent();
    }
    std::vector<std::string>* m_log;
    std::string m_name;
    // When set, this node is taken off its parent in the middle of the callback, that is, while
    // the menu is still handling the touch. Null means the recorder only records.
    Node* m_removeOnActivate = nullptr;
};

// A targeted handler standing for a tool sprite: records what reaches it.
struct Tool : engine::TouchHandler {
    explicit Tool(std::vector<std::string>* log) : m_log(log) {}
    bool onTouchBegan(engine::Touch*, engine::Event*) override
    {
        m_log->push_back("tool:began");
        // Claiming the touch is what makes its end arrive here too, so one tap that gets through
        // leaves two entries in the log.
        return true;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override { m_log->push_back("tool:ended"); }
    std::vector<std::string>* m_log;
};

// A bare node with a size is enough to stand for a picture: the touch tests need only its extent
// and whether it is visible, so no texture has to be loaded.
Node* image(float w, float h)
{
    Node* n = engine::make<Node>();
    n->setContentSize({w, h});
    return n;
}

class MenuTest : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        m_scene = runScene(engine::make<engine::Scene>());
        // The fixture owns the reference that comes with `new` and gives it back in TearDown.
        m_recorder = new Recorder(&m_log);
    }
    void TearDown() override
    {
        // The base fixture goes down first: item callbacks hold a bare pointer to the recorder, so
        // it has to outlive whatever the runner still keeps.
        SceneRunnerFixture::TearDown();
        m_recorder->release();
    }

    // A 40 × 20 item centred at `at`, with selected and disabled images.
    SpriteMenuItem* item(int tag, Vec2 at, Recorder* recorder = nullptr)
    {
        Recorder* r = recorder ? recorder : m_recorder;
        // The normal, selected and disabled pictures are three separate nodes, since each becomes
        // a child of the item. The callback captures the recorder as a plain pointer and does not
        // keep it alive.
        SpriteMenuItem* i = engine::make<SpriteMenuItem>(image(40, 20), image(40, 20), image(40, 20),
                                                   [r](MenuItem* activated) { r->onItem(activated); });
        i->setTag(tag);
        i->setPosition(at);
        return i;
    }

    engine::Scene* m_scene = nullptr;
    std::vector<std::string> m_log;
    Recorder* m_recorder = nullptr;
};

TEST_F(MenuTest, TouchTable)
{
    enum Op { Press, Move, Release, Cancel };
    struct Step {
        Op op;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Null leaves the menu as it was built.
        void (*prepare)(Menu*, MenuItem* a) = nullptr;
    };
    // Item 1 covers x 80 to 120 and y 90 to 110, so (119, 109) is just inside its corner; item 2
    // covers x 180 to 220. `off` touches neither.
    const Vec2 onA{100, 100}, onB{200, 100}, off{300, 300}, edgeOfA{119, 109};
    // Two rows depend on transforms. With the menu moved by (50, 50), item 1 is hit around (150,
    // 150). At scale 2 it covers x 60 to 140, so a touch at x 135 hits, though it would miss the
    // unscaled item that ends at 120. Sliding from item 1 to item 2 activates item 2, which shows
    // that the touch belongs to the menu and not to the item it began on.
    const Case cases[] = {
        {"tap inside", {{Press, onA}, {Release, onA}}, {"item:1"}},
        {"tap on the edge", {{Press, edgeOfA}, {Release, edgeOfA}}, {"item:1"}},
        {"down inside, up outside", {{Press, onA}, {Move, off}, {Release, off}}, {}},
        {"down inside, up outside without a move", {{Press, onA}, {Release, off}}, {}},
        {"down outside, up inside", {{Press, off}, {Release, onA}}, {}},
        {"off and back on", {{Press, onA}, {Move, off}, {Move, onA}, {Release, onA}}, {"item:1"}},
        {"slide onto the other item", {{Press, onA}, {Move, onB}, {Release, onB}}, {"item:2"}},
        {"cancelled", {{Press, onA}, {Cancel, onA}}, {}},
        {"disabled item", {{Press, onA}, {Release, onA}}, {}, [](Menu*, MenuItem* a) { a->setEnabled(false); }},
        {"hidden item", {{Press, onA}, {Release, onA}}, {}, [](Menu*, MenuItem* a) { a->setVisible(false); }},
        {"transparent item still works", {{Press, onA}, {Release, onA}}, {"item:1"},
         [](Menu*, MenuItem* a) { a->setOpacity(0); }},
        {"disabled menu", {{Press, onA}, {Release, onA}}, {}, [](Menu* m, MenuItem*) { m->setEnabled(false); }},
        {"hidden menu", {{Press, onA}, {Release, onA}}, {}, [](Menu* m, MenuItem*) { m->setVisible(false); }},
        {"moved menu", {{Press, onA + Vec2(50, 50)}, {Release, onA + Vec2(50, 50)}}, {"item:1"},
         [](Menu* m, MenuItem*) { m->setPosition(50, 50); }},
        {"scaled item", {{Press, onA + Vec2(35, 0)}, {Release, onA + Vec2(35, 0)}}, {"item:1"},
         [](Menu*, MenuItem* a) { a->setScale(2); }},
    };
    for (const Case& c : cases) {
        m_log.clear();
        Menu* menu = engine::make<Menu>(Menu::Items{item(1, onA), item(2, onB)});
        m_scene->addChild(menu);
        auto* a = static_cast<MenuItem*>(menu->getChildByTag(1));
        // The change is made once the menu is already in the scene, so it has to take effect on a
        // live menu and not only on one being built.
        if (c.prepare) c.prepare(menu, a);
        for (const Step& s : c.steps) {
            switch (s.op) {
            case Press: press(s.at); break;
            case Move: move(s.at); break;
            case Release: release(s.at); break;
            case Cancel: cancel(s.at); break;
            }
        }
        EXPECT_EQ(m_log, c.expected) << c.name;
        // However the touch ended, by release on or off the item or by cancel, no item may keep
        // its selected look.
        for (Node* child : menu->getChildren())
            EXPECT_FALSE(static_cast<MenuItem*>(child)->isSelected()) << c.name << ": item left selected";
        // The old menu must be gone before the next row, or it would sit at the same place and
        // take part in that row's touches. The step afterwards lets the removed menu be freed.
        menu->removeFromParent();
        step();
    }
}

TEST_F(MenuTest, SelectedLookWhileHeld)
{
    SpriteMenuItem* a = item(1, {100, 100});
    m_scene->addChild(engine::make<Menu>(Menu::Items{a}));
    // Names the first visible picture in the order selected, disabled, normal. It returns C
    // strings, so the checks compare text with EXPECT_STREQ and not pointers.
    auto shown = [&] {
        if (a->getSelectedImage()->isVisible()) return "selected";
        if (a->getDisabledImage()->isVisible()) return "disabled";
        return a->getNormalImage()->isVisible() ? "normal" : "none";
    };
    EXPECT_STREQ(shown(), "normal");
    press({100, 100});
    EXPECT_TRUE(a->isSelected());
    EXPECT_STREQ(shown(), "selected");
    // The finger is still down but off the item, so the look goes back to normal. Moving to x 105,
    // inside the 80 to 120 range, brings the selected look back without a new press.
    move({300, 300});
    EXPECT_FALSE(a->isSelected());
    EXPECT_STREQ(shown(), "normal");
    move({105, 100});
    EXPECT_STREQ(shown(), "selected");
    release({105, 100});
    EXPECT_STREQ(shown(), "normal");
    a->setEnabled(false);
    EXPECT_STREQ(shown(), "disabled");

    // Replacing the normal picture keeps the others and takes the new picture's size.
    a->setEnabled(true);
    Node* bigger = image(60, 30);
    a->setNormalImage(bigger);
    EXPECT_EQ(a->getNormalImage(), bigger);
    EXPECT_EQ(a->getContentSize(), engine::Size(60, 30));
    // Three children means one for each picture: the old normal picture has left the item and was
    // not merely hidden.
    EXPECT_EQ(a->getChildrenCount(), 3u);
    // Opacity set on the item has to reach a picture that was put in later, not only those it was
    // built with.
    a->setOpacity(100);
    EXPECT_EQ(bigger->getOpacity(), 100);
}

TEST_F(MenuTest, SwallowsTouchesOnItemsAboveATool)
{
    Tool tool(&m_log);
    // Priority 1 with swallowing on. The menu is asked before this handler, so a tap on the item
    // never gets here.
    runner()->getTouchDispatcher()->addTouchHandler(&tool, 1, true);
    m_scene->addChild(engine::make<Menu>(Menu::Items{item(1, {100, 100})}));

    tap({100, 100});
    EXPECT_EQ(m_log, (std::vector<std::string>{"item:1"}));
    m_log.clear();
    tap({250, 250});   // no item there: the menu lets it through
    EXPECT_EQ(m_log, (std::vector<std::string>{"tool:began", "tool:ended"}));
    // The dispatcher was given the address of a local object, so it has to be taken out before the
    // function returns.
    runner()->getTouchDispatcher()->removeDelegate(&tool);
}

TEST_F(MenuTest, OfTwoMenusOfEqualPriorityTheLaterIsAskedFirst)
{
    // A second recorder with its own name lets the log tell which of the two overlapping items was
    // activated.
    Recorder* other = new Recorder(&m_log, "later");
    m_scene->addChild(engine::make<Menu>(Menu::Items{item(1, {100, 100})}));
    m_scene->addChild(engine::make<Menu>(Menu::Items{item(2, {100, 100}, other)}));
    tap({100, 100});
    // The whole log is compared, so this also checks that the earlier menu heard nothing.
    EXPECT_EQ(m_log, (std::vector<std::string>{"later:2"}));
    // Gives back the reference from `new`. The second item still holds a bare pointer to this
    // recorder, so no tap may follow this line.
    other->release();
}

TEST_F(MenuTest, HandlerMayRemoveTheMenu)
{
    Menu* menu = engine::make<Menu>(Menu::Items{item(1, {100, 100})});
    m_scene->addChild(menu);
    m_recorder->m_removeOnActivate = menu;
    tap({100, 100});
    step();   // the menu is freed here
    EXPECT_EQ(m_log, (std::vector<std::string>{"item:1"}));
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    // The same spot is tapped again. The log staying at one entry shows that the removed menu no
    // longer receives touches.
    tap({100, 100});
    EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(MenuTest, WithoutACallbackNothingIsCalled)
{
    MenuItem* bare = engine::make<MenuItem>();
    // An item without pictures has no size of its own to go by, so it is given one for the tap to
    // land in.
    bare->setContentSize({40, 20});
    bare->setPosition(100, 100);
    Recorder* r = m_recorder;
    MenuItem* cleared = engine::make<MenuItem>([r](MenuItem* activated) { r->onItem(activated); });
    // An empty function replaces the recorder's callback. This item and the one built without a
    // callback must both take a tap without calling anything.
    cleared->setCallback({});
    cleared->setContentSize({40, 20});
    cleared->setPosition(200, 100);
    m_scene->addChild(engine::make<Menu>(Menu::Items{bare, cleared}));
    tap({100, 100});
    tap({200, 100});
    EXPECT_TRUE(m_log.empty());
}

} // namespace

namespace {

// A button keeps working when one of its pictures cannot be loaded: the other stands in. Without
// either, a plain drawn button of the picture's size (as its header says, when it can be read).
TEST_F(MenuTest, ImageButtonWithPicturesMissing)
{
    // Both rows that can load one picture expect this size, so next1.png and next2.png have to be
    // equally large.
    const engine::Size next = engine::make<engine::Sprite>("next2.png")->getContentSize();
    // A damaged picture whose header still says 120 x 80 pixels.
    const char* tmp = std::getenv("POCKET_TEST_TMP");
    // The process id keeps test processes that run at the same time from writing the same file.
    const std::string damaged = std::string(tmp ? tmp : "/tmp") + "/menu-damaged-" + std::to_string(getpid()) + ".png";
    {
        const uint8_t header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0, 0, 0, 120, 0, 0, 0, 80};
        // Binary mode keeps the line-end bytes as they are, and the inner scope closes the stream,
        // so the bytes are in the file before a button tries to read it.
        std::ofstream out(damaged, std::ios::binary);
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        out << "and then nothing a decoder can use";
    }
    // Sizes are in design units, not file pixels. The damaged row shows the ratio: 120 x 80 pixels
    // are expected as 60 x 40 units.
    const float side = float(engine::kStandInPixels) / engine::kFilePixelsPerUnit;
    struct Case {
        std::string normal, selected;
        // False only for the row with two empty names, where make() has to return null. The size
        // in that row is not looked at.
        bool made;
        engine::Size size;
    };
    const Case cases[] = {
        {"next1.png", "no-such.png", true, next},
        {"no-such.png", "next2.png", true, next},
        {"no-such.png", "", true, {side, side}},
        {"no-such.png", "none-either.png", true, {side, side}},
        {damaged, "none-either.png", true, {60, 40}},
        {"", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normal + " / " + c.selected);
        engine::ImageMenuItem* item =
            engine::make<engine::ImageMenuItem>(c.normal, c.selected,
                                          [r = m_recorder](MenuItem* activated) { r->onItem(activated); });
        ASSERT_EQ(item != nullptr, c.made);
        if (!item) continue;
        EXPECT_EQ(item->getContentSize(), c.size);
        item->activate();
        EXPECT_EQ(m_log.size(), 1u);
        m_log.clear();
    }
    std::remove(damaged.c_str());
}

} // namespace
