// The pens menu on its own, played through touches: what it shows for the choices it is given,
// the order of its notifications, the width slider, and the random-colour pen's single cell.
#include "tests/game/draw/StudioSceneFixture.h"

#include "engine/ui/Slider.h"
#include "game/draw/CellButton.h"
#include "game/draw/Sticker.h"
#include "game/draw/DrawPenTypeSegmentedControl.h"
#include "game/draw/DrawPensListLayer.h"
#include "game/draw/DrawPensMenu.h"
#include "game/draw/StarsBar.h"
#include "game/draw/ResourcesLoader.h"

#include "engine/scene/Label.h"

using engine::Rgb;
using engine::Vec2;
using namespace clinic::studio;

namespace {

// Logs the menu's notifications and keeps the choices it read at each.
class Listener : public engine::Ref {
public:
    std::vector<std::string> calls;
    DrawPensMenu::DataControl last;
    void changed(engine::Ref* menu)
    {
        calls.push_back("changed");
        last = static_cast<DrawPensMenu*>(menu)->getDataControl();
    }
    void closed(engine::Ref*) { calls.push_back("closed"); }
};

constexpr DrawPensMenu::DataControl kSceneStart{0, 3, 6, 3, 1, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f};

class DrawPensMenuTest : public StudioSceneFixture {
protected:
    void SetUp() override
    {
        StudioSceneFixture::SetUp();
        if (IsSkipped()) return;
        loadAtlases();
        m_menu = DrawPensMenu::create();
        ASSERT_NE(m_menu, nullptr);
        m_menu->setOnPenStyleChanged([this](engine::Ref* sender) { m_listener.changed(sender); });
        m_menu->setOnClose([this](engine::Ref* sender) { m_listener.closed(sender); });
        stage()->addChild(m_menu);
    }
    void TearDown() override
    {
        m_listener.calls.clear();
        StudioSceneFixture::TearDown();
    }

    DrawPenTypeSegmentedControl* kinds() const { return m_menu->getPenTypeSegmentedControl(); }
    DrawPensListLayer* grid() const { return m_menu->getDrawPensListLayer(); }
    engine::Slider* slider() const { return m_menu->getPenWidthSlider(); }
    // A point of the slider's track, as a fraction of its length.
    Vec2 onSlider(float fraction) const
    {
        const engine::Size size = slider()->getContentSize();
        return slider()->convertToWorldSpace(Vec2(size.width * fraction, size.height * 0.5f));
    }
    std::string title() const
    {
        return static_cast<engine::Label*>(m_menu->getTitleSticker()->getSprite())->getString();
    }

    DrawPensMenu* m_menu = nullptr;   // child of the stage
    Listener m_listener;
};

TEST_F(DrawPensMenuTest, TheSceneFirstChoicesSelectThePencilWithSwatchThreeAndTheSliderAtAQuarter)
{
    m_menu->setDataControl(kSceneStart);
    EXPECT_EQ(kinds()->getSelectedIndex(), 0);
    EXPECT_FALSE(kinds()->getNormalPenButton()->isEnabled());
    EXPECT_TRUE(kinds()->getLightPenButton()->isEnabled());
    ASSERT_EQ(grid()->getAllButtons().size(), 24u);
    for (size_t k = 0; k < 24; ++k) EXPECT_EQ(grid()->getAllButtons()[k]->isEnabled(), k != 3) << "cell " << k;
    EXPECT_FLOAT_EQ(slider()->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(m_menu->getPenWidthIndicator()->getScale(), 1.0f);
    EXPECT_EQ(title(), "Pencil");
    // The kinds are tinted with each kind's colour, on both backgrounds.
    for (bool selected : {false, true}) {
        EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kNormalColor, selected)->getColor(), (Rgb{196, 0, 0}));
        EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kLightLight, selected)->getColor(), (Rgb{0, 120, 255}));
        EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kDoubleColor1, selected)->getColor(), (Rgb{255, 233, 0}));
        EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kDoubleColor2, selected)->getColor(), (Rgb{196, 0, 0}));
        EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kChalkColor, selected)->getColor(), (Rgb{255, 255, 255}));
    }
    // Cells: four rows of six, each centred in a 250/6 × 210/4 rectangle, top row first.
    EXPECT_EQ(grid()->getLayout(), (std::vector<int>{6, 6, 6, 6}));
    EXPECT_EQ(grid()->getAllButtons()[0]->getPosition(), Vec2(250.0f / 6 * 0.5f, 210.0f / 4 * 3.5f));
    EXPECT_EQ(grid()->getAllButtons()[23]->getPosition(), Vec2(250.0f / 6 * 5.5f, 210.0f / 4 * 0.5f));
}

TEST_F(DrawPensMenuTest, ASwatchNotifiesChangedThenClosedInOneTouchAndTheChosenSwatchIsInert)
{
    m_menu->setDataControl(kSceneStart);
    tapNode(grid()->getAllButtons()[3].get());
    EXPECT_TRUE(m_listener.calls.empty()) << "the chosen swatch answered";
    tapNode(grid()->getAllButtons()[12].get());
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"changed", "closed"}));
    EXPECT_EQ(m_listener.last.normalPenColorIndex, 12) << "the listener read stale choices";
    EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kNormalColor, false)->getColor(), (Rgb{0, 198, 255}));
    EXPECT_FALSE(grid()->getAllButtons()[12]->isEnabled());
    EXPECT_TRUE(grid()->getAllButtons()[3]->isEnabled());

    // The double-colour pen keeps its own index, from the double colours.
    m_listener.calls.clear();
    tapNode(kinds()->getDoubleColorPenButton());
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"changed"})) << "choosing a kind";
    EXPECT_EQ(title(), "Two-color Pen");
    EXPECT_FALSE(grid()->getAllButtons()[3]->isEnabled());
    tapNode(grid()->getAllButtons()[9].get());
    EXPECT_EQ(m_menu->getDataControl().doubleColorPenColorIndex, 9);
    EXPECT_EQ(m_menu->getDataControl().normalPenColorIndex, 12);
    EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kDoubleColor1, true)->getColor(), (Rgb{216, 255, 0}));
    EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kDoubleColor2, true)->getColor(), (Rgb{144, 0, 255}));
}

TEST_F(DrawPensMenuTest, TheSliderStandsAtEachKindsWidthAndMovingItSetsOnlyThatKindsWidth)
{
    // By kind: the slider's place for the scene's first widths, and what its right end sets.
    struct Case {
        int kind;
        float slider;       // where it stands for kSceneStart
        float indicator;    // the preview's scale
        float widthAtEnd;   // the kind's width with the slider at 1
    };
    const Case cases[] = {
        {0, 0.25f, 1.0f, 2.5f}, {1, 1.0f, 1.0f, 0.5f}, {2, 1.0f, 1.0f, 0.5f}, {3, 1.0f, 1.0f, 1.0f}, {4, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        DrawPensMenu::DataControl data = kSceneStart;
        data.penType = c.kind;
        m_menu->setDataControl(data);
        SCOPED_TRACE("pen kind " + std::to_string(c.kind));
        EXPECT_FLOAT_EQ(slider()->getValue(), c.slider);
        EXPECT_FLOAT_EQ(m_menu->getPenWidthIndicator()->getScale(), c.indicator);

        // Touching the thumb where it stands keeps the width.
        tap(onSlider(c.slider));
        EXPECT_EQ(m_menu->getDataControl(), data) << "touching the thumb changed a width";
        tap(onSlider(0));
        tap(onSlider(1));
        const DrawPensMenu::DataControl& d = m_menu->getDataControl();
        const float widths[5] = {d.normalPenWidth, d.lightPenWidth, d.doubleColorPenWidth, d.chalkPenWidth, d.randomColorPenWidth};
        const float before[5] = {data.normalPenWidth, data.lightPenWidth, data.doubleColorPenWidth, data.chalkPenWidth,
                                 data.randomColorPenWidth};
        for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(widths[k], k == c.kind ? c.widthAtEnd : before[k]) << "width " << k;
        EXPECT_TRUE(m_listener.calls.empty()) << "the slider notified";
    }
    // The light pen at a quarter: half the value, shown at twice the width.
    DrawPensMenu::DataControl light = kSceneStart;
    light.penType = 1;
    m_menu->setDataControl(light);
    tap(onSlider(0.25f));
    EXPECT_NEAR(m_menu->getDataControl().lightPenWidth, 0.125f, 0.01f);
    EXPECT_NEAR(m_menu->getPenWidthIndicator()->getScale(), 0.25f, 0.02f);
}

TEST_F(DrawPensMenuTest, TheRandomColourPenShowsOneCellAndLeavesTheTintsAlone)
{
    m_menu->setDataControl(kSceneStart);
    tapNode(kinds()->getRandomColorPenButton());
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"changed"}));
    EXPECT_EQ(m_menu->getDataControl().penType, 4);
    ASSERT_EQ(grid()->getAllButtons().size(), 1u);
    EXPECT_EQ(grid()->getAllButtons()[0]->getTag(), DrawPensListLayer::kCellTagBase);
    EXPECT_EQ(grid()->getAllButtons()[0]->getPosition(), Vec2(125, 105));
    EXPECT_EQ(title(), "Color Pen");
    EXPECT_EQ(kinds()->getColorSprite(DrawPenTypeSegmentedControl::kNormalColor, false)->getColor(), (Rgb{196, 0, 0}));
    // Back asks to close.
    m_listener.calls.clear();
    pressBack();
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"closed"}));
}

} // namespace

// Every kind's title, as the menu opens on it, stays clear of the stars beside it (a long one is
// scaled down into the room between them).
TEST_F(DrawPensMenuTest, EveryTitleStaysClearOfTheStarsBesideIt)
{
    StarsBar* stars = nullptr;
    for (engine::Node* child : m_menu->getBackground()->getChildren())
        if (auto* bar = dynamic_cast<StarsBar*>(child)) stars = bar;
    ASSERT_NE(stars, nullptr);
    auto worldBox = [](const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
        return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    };
    for (int kind = 0; kind < 5; ++kind) {
        DrawPensMenu::DataControl data = m_menu->getDataControl();
        data.penType = kind;
        m_menu->setDataControl(data);
        SCOPED_TRACE(title());
        const engine::Rect titleBox = worldBox(m_menu->getTitleSticker());
        for (engine::Node* star : stars->getChildren()) {
            const engine::Rect starBox = worldBox(star);
            if (starBox.getMaxY() < titleBox.getMinY() || starBox.getMinY() > titleBox.getMaxY()) continue;
            EXPECT_FALSE(titleBox.intersectsRect(starBox)) << "a star at x " << starBox.getMidX();
        }
    }
}
