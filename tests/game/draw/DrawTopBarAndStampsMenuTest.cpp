// The top bar (which button looks selected, what the pen and stamp buttons show, no highlighted
// look under a finger) and the stamps menu (its grid, the chosen cell, the notification order).
#include "tests/game/draw/StudioSceneFixture.h"

#include "game/draw/CellButton.h"
#include "game/draw/DrawStampsListLayer.h"
#include "game/draw/DrawStampsMenu.h"
#include "game/draw/DrawTopBar.h"
#include "game/draw/DrawTopBarButton.h"

using engine::Rgb;
using engine::Vec2;
using namespace clinic::studio;

namespace {

// Builds the bar and the stamps menu on a stage and judges them by the frames, tints, scales and
// positions they end up with. The bar works from indices: a test sets the tool, pen or stamp
// index, calls the matching reload where there is one, and then reads the button's sprites. The
// stamps menu is driven by touches, and its callbacks write to a Listener whose log gives the
// order of the calls. The frame names in kPenIcons cover the icons of all five pen kinds and are
// handed to iconFrames when a pen button is read.
const std::vector<std::string> kPenIcons = {"draw_qbicd.png", "draw_qbic.png",   "draw_ygbicd.png", "draw_ygbic.png",
                                            "draw_ygbicg.png", "draw_ssicd1.png", "draw_ssicd2.png", "draw_ssic.png",
                                            "draw_fbicd.png", "draw_fbic.png",   "draw_sbic.png"};

class DrawTopBarTest : public StudioSceneFixture {
protected:
    void SetUp() override
    {
        StudioSceneFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it uses the stage.
        if (IsSkipped()) return;
        loadAtlases();
        m_bar = DrawTopBar::create(320, 97);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use m_bar
        // without checking it for null.
        ASSERT_NE(m_bar, nullptr);
        // The bar is 97 high, so from y 383 it reaches 383 + 97 = 480. Half its height, 48.5, is
        // the middle line the buttons are expected on.
        m_bar->setPosition(Vec2(0, 383));
        stage()->addChild(m_bar);
    }
    // Reads the frame of the background now in use rather than the bar's selected type, so a
    // stored choice that never reached the sprite still shows up.
    static bool looksSelected(DrawTopBarButton* button) { return showsFrame(button->getBackgroundSprite(), "draw_zjtd.png"); }

    DrawTopBar* m_bar = nullptr;   // child of the stage
};

TEST_F(DrawTopBarTest, OnlyTheCurrentToolsButtonLooksSelected)
{
    EXPECT_EQ(m_bar->getSelectedButtonType(), DrawTopBar::kSelectedNone);
    for (DrawTopBarButton* b : {m_bar->getPenButton(), m_bar->getStampButton(), m_bar->getEraserButton()})
        EXPECT_FALSE(looksSelected(b));
    struct Step {
        int type;
        bool pen, stamp, eraser;
    };
    // The last step goes back to type 0, so a look left over from the eraser would be caught. All
    // three buttons are checked at each step because choosing one must also clear the others.
    for (const Step& s : {Step{0, true, false, false}, Step{1, false, true, false}, Step{2, false, false, true},
                          Step{0, true, false, false}}) {
        m_bar->setSelectedButtonType(s.type);
        SCOPED_TRACE("type " + std::to_string(s.type));
        EXPECT_EQ(looksSelected(m_bar->getPenButton()), s.pen);
        EXPECT_EQ(looksSelected(m_bar->getStampButton()), s.stamp);
        EXPECT_EQ(looksSelected(m_bar->getEraserButton()), s.eraser);
    }
    // The buttons' places: left edges at 4, 56, 108, 160, on the bar's middle line.
    EXPECT_EQ(m_bar->getBackButton()->getPosition(), Vec2(4, 48.5f));
    EXPECT_EQ(m_bar->getEraserButton()->getPosition(), Vec2(160, 48.5f));
    // The anchor at x 0 is what makes the expected x values left edges. They are 52 apart: 4 + 3 *
    // 52 = 160 for the eraser.
    EXPECT_EQ(m_bar->getEraserButton()->getAnchorPoint(), Vec2(0, 0.5f));
}

TEST_F(DrawTopBarTest, ThePenButtonShowsThePenKindInItsColoursAndTheStampButtonTheStamp)
{
    struct Case {
        int kind, colorIndex;
        std::vector<std::string> icons;
        std::vector<Rgb> tints;   // of the icons, in order
    };
    // Tints follow the order of the icons. Kind 0 with index 3 colours its first icon (196, 0, 0)
    // and leaves the second white, while kind 2 with index 8 gives its two coloured icons
    // different colours. Kind 4 stays white although index 5 of the used colours is not white, so
    // its index has no effect on the icon.
    const Case cases[] = {
        {0, 3, {"draw_qbicd.png", "draw_qbic.png"}, {{196, 0, 0}, {255, 255, 255}}},
        {1, 6, {"draw_ygbicd.png", "draw_ygbic.png", "draw_ygbicg.png"}, {{0, 120, 255}, {255, 255, 255}, {0, 120, 255}}},
        {2, 8, {"draw_ssicd1.png", "draw_ssicd2.png", "draw_ssic.png"}, {{12, 255, 0}, {78, 0, 255}, {255, 255, 255}}},
        {3, 1, {"draw_fbicd.png", "draw_fbic.png"}, {{255, 255, 255}, {255, 255, 255}}},
        {4, 5, {"draw_sbic.png"}, {{255, 255, 255}}},
    };
    // Making the stamp the current tool first lets the loop show that rebuilding the pen button
    // does not give it the selected look.
    m_bar->setSelectedButtonType(DrawTopBar::kSelectedStamp);
    for (const Case& c : cases) {
        SCOPED_TRACE("pen kind " + std::to_string(c.kind));
        m_bar->setPenTypeSelectedIndex(c.kind);
        m_bar->setPenColorSelectedIndex(c.colorIndex);
        m_bar->reloadPenButton();
        for (bool selectedLook : {false, true}) {
            // Asks for the background of a given state, so the selected version can be examined
            // while the pen is not the tool.
            engine::NinePatchSprite* bg = m_bar->getPenButton()->getBackgroundSpriteForState(
                selectedLook ? engine::ControlState::Selected : engine::ControlState::Normal);
            ASSERT_NE(bg, nullptr);
            EXPECT_EQ(iconFrames(bg, kPenIcons), c.icons);
            // The icon check above does not stop the test, so the loop is bounded by both sizes to
            // keep a short child list from being read past its end.
            for (size_t i = 0; i < c.tints.size() && i < bg->getChildren().size(); ++i) {
                EXPECT_EQ(bg->getChildren()[i]->getColor(), c.tints[i]) << "icon " << i;
                EXPECT_FLOAT_EQ(bg->getChildren()[i]->getScale(), selectedLook ? 1.0f : 0.7f);
            }
        }
        EXPECT_FALSE(looksSelected(m_bar->getPenButton())) << "the pen looks selected while the stamp is the tool";
    }
    // Stamp indices start at 0 and file names at 1, so index 23 must show stamp_24.png.
    m_bar->setStampSelectedIndex(23);
    m_bar->reloadStampButton();
    EXPECT_TRUE(looksSelected(m_bar->getStampButton())) << "the rebuilt stamp button lost its selected look";
    engine::NinePatchSprite* shown = m_bar->getStampButton()->getBackgroundSprite();
    ASSERT_EQ(shown->getChildrenCount(), 1u);
    EXPECT_TRUE(showsFrame(shown->getChildren()[0], "stamp_24.png"));
    EXPECT_FLOAT_EQ(shown->getChildren()[0]->getScale(), 0.65f);
}

TEST_F(DrawTopBarTest, AFingerOnTheSelectedPenButtonKeepsItsSelectedLook)
{
    m_bar->setSelectedButtonType(DrawTopBar::kSelectedPen);
    DrawTopBarButton* pen = m_bar->getPenButton();
    press(centreOf(pen));
    // Proves that the touch reached the button; without this, an unchanged look could just mean
    // that the press missed.
    EXPECT_TRUE(pen->isHighlighted());
    EXPECT_TRUE(looksSelected(pen)) << "the pressed pen button turned to another look";
    release(centreOf(pen));
    EXPECT_TRUE(looksSelected(pen));
    DrawTopBarButton* eraser = m_bar->getEraserButton();
    press(centreOf(eraser));
    // The eraser is not the current tool, so under a finger it has to show draw_zjt1.png and not
    // the selected frame.
    EXPECT_TRUE(showsFrame(eraser->getBackgroundSprite(), "draw_zjt1.png"));
    release(centreOf(eraser));
}

class Listener : public engine::Ref {
public:
    std::vector<std::string> calls;
    int indexSeen = -1;
    // Reads the index from inside the callback, so the test can tell that the menu stored the new
    // choice before it notified. The starting value of -1 matches no cell.
    void changed(engine::Ref* menu)
    {
        calls.push_back("changed");
        indexSeen = static_cast<DrawStampsMenu*>(menu)->getSelectedIndex();
    }
    void closed(engine::Ref*) { calls.push_back("closed"); }
};

using DrawStampsMenuTest = StudioSceneFixture;

TEST_F(DrawStampsMenuTest, TwentyFourStampsInSixRowsOfFourAndAPickNotifiesChangedThenClosed)
{
    loadAtlases();
    Listener listener;
    DrawStampsMenu* menu = DrawStampsMenu::create();
    ASSERT_NE(menu, nullptr);
    menu->setOnStampChanged([&listener](engine::Ref* sender) { listener.changed(sender); });
    menu->setOnClose([&listener](engine::Ref* sender) { listener.closed(sender); });
    stage()->addChild(menu);
    menu->setSelectedIndex(0);

    DrawStampsListLayer* grid = menu->getDrawStampsListLayer();
    ASSERT_EQ(grid->getAllButtons().size(), 24u);
    EXPECT_EQ(grid->getLayout(), (std::vector<int>{4, 4, 4, 4, 4, 4}));
    // The expected cells are 65 wide in four columns and 280 / 6, about 46.67, high in six rows.
    const float w = 65, h = 280.0f / 6;
    for (int k = 0; k < 24; ++k) {
        // Rows are counted from the top while y grows upwards, hence the subtraction from 6. Cell
        // 13 is in column 1, row 3, so its centre is at x 65 * 1.5 = 97.5 and y 46.67 * 2.5, about
        // 116.67.
        const Vec2 expected(w * (k % 4 + 0.5f), h * (6 - k / 4 - 0.5f));
        const Vec2 at = grid->getAllButtons()[k]->getPosition();
        EXPECT_NEAR(at.x, expected.x, 1e-3f) << "cell " << k;
        EXPECT_NEAR(at.y, expected.y, 1e-3f) << "cell " << k;
        EXPECT_EQ(grid->getAllButtons()[k]->getTag(), DrawStampsListLayer::kCellTagBase + k);
    }
    CellButton* first = grid->getAllButtons()[0].get();
    EXPECT_TRUE(showsFrame(first->getBackgroundSprite(), "draw_xjd.png"));
    ASSERT_EQ(first->getBackgroundSprite()->getChildrenCount(), 1u);
    EXPECT_TRUE(showsFrame(first->getBackgroundSprite()->getChildren()[0], "stamp_1.png"));
    tapNode(first);
    EXPECT_TRUE(listener.calls.empty()) << "the chosen stamp answered";

    tapNode(grid->getAllButtons()[13].get());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"changed", "closed"}));
    EXPECT_EQ(listener.indexSeen, 13);
    // A pick must free the cell chosen before, or that stamp could not be picked again.
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(showsFrame(grid->getAllButtons()[13]->getBackgroundSprite(), "draw_xjd.png"));

    listener.calls.clear();
    // Both ways out send "closed" without "changed". The listener does not take the menu off the
    // stage, so it is still there to answer the back key after its close button.
    tapNode(menu->getCloseButton());
    pressBack();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"closed", "closed"}));
}

} // namespace
