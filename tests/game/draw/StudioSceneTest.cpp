// The drawing studio played through touches and the Back key: what the first visit shows and
// draws with, the pens and stamps menus feeding the top bar at once and the brush on close, the
// eraser, leaving (and not leaving while a menu is open), and a second visit that continues the
// first one's strokes.
#include "tests/game/draw/StudioSceneFixture.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Slider.h"
#include "game/draw/Brush.h"
#include "game/draw/DropDownPopup.h"
#include "game/draw/CellButton.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/DrawPenTypeSegmentedControl.h"
#include "game/draw/DrawPensListLayer.h"
#include "game/draw/DrawPensMenu.h"
#include "game/draw/DrawStampsListLayer.h"
#include "game/draw/DrawStampsMenu.h"
#include "game/draw/DrawTopBar.h"
#include "game/draw/DrawTopBarButton.h"
#include "game/draw/ResourcesLoader.h"

#include <typeinfo>

using engine::Rgb;
using engine::Rgba;
using engine::Vec2;
using namespace clinic::studio;

namespace {

constexpr Rgba kClear{0, 0, 0, 0};

class StudioSceneTest : public StudioSceneFixture {
protected:
    DrawPenCanvas* canvas() const { return studio()->getDrawPenCanvas(); }
    Brush* brush() const { return canvas()->getBrush(); }
    DrawTopBar* bar() const { return studio()->getDrawTopBar(); }
    UnitPixels drawing() const { return unitPixels(canvas()->getRenderTexture()); }

    // The menu the current pop layer shows, once it has dropped in.
    template <class Menu>
    Menu* openMenu(const engine::Node* button)
    {
        tapNode(button);
        DropDownPopup* pop = studio()->getCurrentPopLayer();
        if (!pop) return nullptr;
        advance(0.5f);
        return dynamic_cast<Menu*>(pop->getSubNode());
    }
    // Lets an animated hide finish and the pop layer take itself away.
    void waitMenuGone() { advance(0.5f); }
    int popLayersOnStage() const
    {
        int n = 0;
        for (engine::Node* child : studio()->getChildren()) n += dynamic_cast<DropDownPopup*>(child) != nullptr;
        return n;
    }
};

TEST_F(StudioSceneTest, AFirstVisitShowsThePictureUnderAnEmptyCanvasAndDrawsRedWithTheNormalPen)
{
    StudioScene* s = openStudio({40, 160, 220, 255});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(runner()->getSceneStackSize(), 2u);
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(m_host.background->getParent(), s);
    EXPECT_EQ(m_host.background->getZOrder(), 1);
    EXPECT_EQ(m_host.background->getPosition(), Vec2(160, (480 - 97) * 0.5f));
    EXPECT_EQ(canvas()->getZOrder(), 2);
    EXPECT_EQ(canvas()->getContentSize(), engine::Size(320, 383));
    EXPECT_EQ(canvas()->getPosition(), Vec2(160, 383 * 0.5f)) << "the canvas's corner is not at the origin";
    EXPECT_EQ(bar()->getZOrder(), 3);
    EXPECT_EQ(bar()->getPosition(), Vec2(0, 383));
    EXPECT_EQ(bar()->getContentSize(), engine::Size(320, 97));
    EXPECT_TRUE(colorNear(drawing(), 160, 190, kClear, 0));

    // The pen is the current tool; nothing else is selected.
    EXPECT_EQ(bar()->getSelectedButtonType(), DrawTopBar::kSelectedPen);
    EXPECT_TRUE(showsFrame(bar()->getPenButton()->getBackgroundSprite(), "draw_zjtd.png"));
    EXPECT_TRUE(showsFrame(bar()->getStampButton()->getBackgroundSprite(), "draw_zjt1.png"));
    EXPECT_TRUE(showsFrame(bar()->getEraserButton()->getBackgroundSprite(), "draw_zjt1.png"));

    ASSERT_EQ(brush()->getBrushType(), kBrushTypeNormalPen);
    EXPECT_EQ(static_cast<NormalPen*>(brush())->getColor(), (Rgb{196, 0, 0}));
    EXPECT_EQ(brush()->getScale(), 1.0f);
    stroke({{60, 100}, {160, 100}, {260, 100}});
    EXPECT_TRUE(colorNear(drawing(), 160, 100, {196, 0, 0, 255}));
    EXPECT_TRUE(colorNear(drawing(), 100, 100, {196, 0, 0, 255}));
    EXPECT_TRUE(colorNear(drawing(), 160, 130, kClear, 0));
}

TEST_F(StudioSceneTest, PensMenuChoicesShowInTheTopBarAtOnceAndReachTheBrushWhenItCloses)
{
    openStudio();
    Brush* before = brush();
    auto* menu = openMenu<DrawPensMenu>(bar()->getPenButton());
    ASSERT_NE(menu, nullptr);
    DropDownPopup* pop = studio()->getCurrentPopLayer();
    EXPECT_EQ(pop->getZOrder(), StudioScene::kPopLayerZ);
    EXPECT_EQ(pop->getContentSize(), engine::Size(320, 480));

    // The scene's first choices: the normal pen, swatch 3 chosen, the slider at 0.25, the dot at 1.0.
    DrawPensListLayer* grid = menu->getDrawPensListLayer();
    ASSERT_EQ(grid->getAllButtons().size(), 24u);
    EXPECT_FALSE(grid->getAllButtons()[3]->isEnabled());
    EXPECT_TRUE(showsFrame(grid->getAllButtons()[3]->getBackgroundSprite(), "draw_xzd.png"));
    EXPECT_FLOAT_EQ(menu->getPenWidthSlider()->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(menu->getPenWidthIndicator()->getScale(), 1.0f);
    EXPECT_EQ(menu->getPenTypeSegmentedControl()->getSelectedIndex(), 0);

    // While the menu is open nothing reaches the canvas.
    stroke({{20, 20}, {40, 20}});
    EXPECT_TRUE(colorNear(drawing(), 30, 20, kClear, 0));

    // The chalk pen: the top bar follows at once, the brush waits.
    tapNode(menu->getPenTypeSegmentedControl()->getChalkPenButton());
    EXPECT_NE(studio()->getCurrentPopLayer(), nullptr) << "choosing a kind closed the menu";
    EXPECT_EQ(bar()->getPenTypeSelectedIndex(), 3);
    EXPECT_EQ(bar()->getPenColorSelectedIndex(), 1);
    engine::NinePatchSprite* shown = bar()->getPenButton()->getBackgroundSprite();
    EXPECT_TRUE(showsFrame(shown, "draw_zjtd.png")) << "the rebuilt pen button is not selected";
    EXPECT_EQ(iconFrames(shown, {"draw_fbicd.png", "draw_fbic.png"}),
              (std::vector<std::string>{"draw_fbicd.png", "draw_fbic.png"}));
    EXPECT_EQ(brush(), before) << "the brush changed while the menu is open";

    // The slider's right end: the widest chalk. Then a swatch closes the menu.
    engine::Slider* slider = menu->getPenWidthSlider();
    const engine::Size sliderSize = slider->getContentSize();
    tap(slider->convertToWorldSpace(Vec2(sliderSize.width, sliderSize.height * 0.5f)));
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    EXPECT_EQ(brush(), before);
    tapNode(grid->getAllButtons()[18].get());
    EXPECT_EQ(studio()->getCurrentPopLayer(), nullptr) << "picking a colour did not close the menu";
    ASSERT_EQ(brush()->getBrushType(), kBrushTypeChalkPen);
    EXPECT_EQ(static_cast<ChalkPen*>(brush())->getColor(), (Rgb{255, 0, 0}));
    EXPECT_FLOAT_EQ(brush()->getScale(), 1.0f);
    EXPECT_EQ(studio()->getPenChoices().chalkPenColorIndex, 18);
    waitMenuGone();
    EXPECT_EQ(popLayersOnStage(), 0) << "the closed menu stayed on the stage";

    // The next stroke draws with it.
    stroke({{60, 200}, {260, 200}});
    EXPECT_GT(drawing().at(160, 200).a, 0);
}

TEST_F(StudioSceneTest, TheStampButtonSelectsTheStampAtOnceAndAStampPicked)
{
    openStudio();
    auto* menu = openMenu<DrawStampsMenu>(bar()->getStampButton());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(studio()->getSelectedButtonType(), DrawTopBar::kSelectedStamp);
    EXPECT_TRUE(showsFrame(bar()->getStampButton()->getBackgroundSprite(), "draw_zjtd.png"));
    EXPECT_TRUE(showsFrame(bar()->getPenButton()->getBackgroundSprite(), "draw_zjt1.png"));
    EXPECT_EQ(brush()->getBrushType(), kBrushTypeNormalPen) << "the stamp brush came before the menu closed";

    DrawStampsListLayer* grid = menu->getDrawStampsListLayer();
    ASSERT_EQ(grid->getAllButtons().size(), 24u);
    EXPECT_FALSE(grid->getAllButtons()[0]->isEnabled());
    tapNode(grid->getAllButtons()[4].get());
    EXPECT_EQ(studio()->getCurrentPopLayer(), nullptr);
    EXPECT_EQ(studio()->getSelectedStampIndex(), 4);
    engine::NinePatchSprite* shown = bar()->getStampButton()->getBackgroundSprite();
    ASSERT_EQ(shown->getChildrenCount(), 1u);
    EXPECT_TRUE(showsFrame(shown->getChildren()[0], "stamp_5.png"));
    EXPECT_FLOAT_EQ(shown->getChildren()[0]->getScale(), 0.65f);
    ASSERT_EQ(brush()->getBrushType(), kBrushTypeStamp);
    EXPECT_EQ(static_cast<Stamp*>(brush())->getFileName(), "stamp_5.png");
    EXPECT_EQ(brush()->getScale(), 1.0f);
    waitMenuGone();

    // One stamp per touch-down; dragging adds nothing.
    press({100, 150});
    move({250, 150});
    release({250, 150});
    EXPECT_GT(drawing().at(100, 150).a, 0) << "no stamp under the finger";
    EXPECT_TRUE(colorNear(drawing(), 250, 150, kClear, 0)) << "the drag stamped";
}

TEST_F(StudioSceneTest, TheEraserAlwaysHasScaleThreeAndIsTheSelectedTool)
{
    openStudio();
    stroke({{60, 100}, {260, 100}});
    tapNode(bar()->getEraserButton());
    ASSERT_EQ(brush()->getBrushType(), kBrushTypeEraser);
    EXPECT_EQ(brush()->getScale(), StudioScene::kEraserScale);
    EXPECT_EQ(bar()->getSelectedButtonType(), DrawTopBar::kSelectedEraser);
    EXPECT_TRUE(showsFrame(bar()->getEraserButton()->getBackgroundSprite(), "draw_zjtd.png"));
    EXPECT_TRUE(showsFrame(bar()->getPenButton()->getBackgroundSprite(), "draw_zjt1.png"));
    stroke({{160, 100}, {161, 100}});
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kClear, 2)) << "the eraser left paint";
    EXPECT_TRUE(colorNear(drawing(), 80, 100, {196, 0, 0, 255}));

    // A pen menu closed without a choice brings the pen back.
    auto* menu = openMenu<DrawPensMenu>(bar()->getPenButton());
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getCloseButton());
    EXPECT_EQ(brush()->getBrushType(), kBrushTypeNormalPen);
}

TEST_F(StudioSceneTest, AClosingMenuTakesNoMoreChoicesAndAStrokeBegunThenKeepsItsStart)
{
    openStudio();
    // The close button; while the panel slides away, the chalk kind and the slider (still under
    // the finger that held it) answer nothing, and the top bar and the brush stay the pencil.
    auto* menu = openMenu<DrawPensMenu>(bar()->getPenButton());
    ASSERT_NE(menu, nullptr);
    engine::Slider* slider = menu->getPenWidthSlider();
    const engine::Size track = slider->getContentSize();
    press(slider->convertToWorldSpace(Vec2(track.width * 0.25f, track.height * 0.5f)), 1);
    tapNode(menu->getCloseButton());
    step(2);
    tapNode(menu->getPenTypeSegmentedControl()->getChalkPenButton());
    move(slider->convertToWorldSpace(Vec2(track.width, track.height * 0.5f)), 1);
    release(slider->convertToWorldSpace(Vec2(track.width, track.height * 0.5f)), 1);
    pressBack();   // Back reaches the studio, not the closing menu
    EXPECT_EQ(menu->getDataControl(), studio()->getPenChoices()) << "the closing menu took a choice";
    EXPECT_EQ(menu->getPenTypeSegmentedControl()->getSelectedIndex(), 0);
    EXPECT_EQ(bar()->getPenTypeSelectedIndex(), 0) << "the top bar shows another pen";
    EXPECT_EQ(brush()->getBrushType(), kBrushTypeNormalPen);
    EXPECT_FLOAT_EQ(brush()->getScale(), studio()->getPenChoices().normalPenWidth);
    EXPECT_EQ(m_host.finishes, 1);
    step();

    // A swatch closes the menu; a stroke begun at once, where the panel still is, draws from its
    // first point with the new colour.
    m_host = RecordingHost();
    openStudio();
    menu = openMenu<DrawPensMenu>(bar()->getPenButton());
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getDrawPensListLayer()->getAllButtons()[6].get());   // blue
    step();
    press({60, 100});
    for (int x = 70; x <= 160; x += 10) {
        move({float(x), 100});
        step();
    }
    waitMenuGone();
    move({260, 100});
    release({260, 100});
    for (const int x : {62, 110, 200})
        EXPECT_TRUE(colorNear(drawing(), x, 100, {0, 120, 255, 255})) << "x " << x;
}

TEST_F(StudioSceneTest, BackWithAMenuOpenClosesTheMenuAndWithoutOneLeavesWithTheDoodle)
{
    for (const bool stamps : {false, true}) {
        SCOPED_TRACE(stamps ? "stamps menu" : "pens menu");
        m_host = RecordingHost();
        openStudio();
        stroke({{60, 100}, {260, 100}});
        tapNode(stamps ? static_cast<engine::Node*>(bar()->getStampButton()) : bar()->getPenButton());
        advance(0.5f);
        ASSERT_NE(studio()->getCurrentPopLayer(), nullptr);
        pressBack();
        step();
        ASSERT_NE(studio(), nullptr) << "Back with a menu open left the studio";
        EXPECT_EQ(m_host.finishes, 0);
        EXPECT_EQ(studio()->getCurrentPopLayer(), nullptr) << "Back did not close the menu";
        waitMenuGone();
        EXPECT_EQ(popLayersOnStage(), 0);

        pressBack();
        pressBack();   // before the pop happens
        EXPECT_EQ(m_host.finishes, 1);
        step();
        EXPECT_EQ(studio(), nullptr);
        EXPECT_EQ(runner()->getSceneStackSize(), 1u);
        auto* doodle = dynamic_cast<engine::RenderTexture*>(m_host.doodle.get());
        ASSERT_NE(doodle, nullptr);
        // The window's pixels, 2 a unit on 640 × 960.
        EXPECT_EQ(doodle->getPixelsWide(), 640);
        EXPECT_EQ(doodle->getPixelsHigh(), 960);
        // The doodle's centre is the canvas centre: a stroke at y 100 of the 383-unit canvas lies
        // at 100 + (480 − 383) / 2 in the doodle.
        const UnitPixels pixels = unitPixels(doodle);
        EXPECT_TRUE(colorNear(pixels, 160, 148, {196, 0, 0, 255})) << "the stroke is not in the doodle";
        EXPECT_TRUE(colorNear(pixels, 160, 100, kClear, 0));
        EXPECT_NE(m_host.background, nullptr);
    }
}

TEST_F(StudioSceneTest, ASecondVisitStartsFromTheFirstVisitsStrokesAndTheFirstChoices)
{
    openStudio();
    auto* menu = openMenu<DrawPensMenu>(bar()->getPenButton());
    ASSERT_NE(menu, nullptr);
    tapNode(menu->getDrawPensListLayer()->getAllButtons()[6].get());   // blue
    waitMenuGone();
    stroke({{60, 100}, {260, 100}});
    tapNode(bar()->getBackButton());
    step();
    ASSERT_EQ(studio(), nullptr);
    ASSERT_NE(m_host.doodle, nullptr);

    // The host puts the doodle somewhere of its own meanwhile; the studio takes it out again.
    engine::RefPtr<engine::Node> holder(engine::make<engine::Node>());
    holder->addChild(m_host.doodle.get());
    openStudio();
    EXPECT_EQ(m_host.doodle->getParent(), nullptr);
    EXPECT_TRUE(colorNear(drawing(), 160, 100, {0, 120, 255, 255})) << "the earlier stroke is not in the canvas";
    EXPECT_TRUE(colorNear(drawing(), 160, 150, kClear, 0)) << "the earlier stroke moved";
    EXPECT_EQ(studio()->getPenChoices(), (DrawPensMenu::DataControl{0, 3, 6, 3, 1, 1.0f, 0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(static_cast<NormalPen*>(brush())->getColor(), (Rgb{196, 0, 0}));
}

// Pixels of two images that differ at all.
int differingPixels(const engine::Image& a, const engine::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return -1;
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) {
            const Rgba p = a.getPixel(x, y), q = b.getPixel(x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
    return n;
}

TEST_F(StudioSceneTest, TenVisitsWithoutDrawingLeaveTheDoodlePixelEqualOnEveryShape)
{
    // The host's picture is its 320 × 480 frame. It is centred on the drawing area, except on
    // windows so tall that it would leave an empty band under it: there it sits on the bottom edge.
    const struct {
        engine::Size window;
        float pictureY;
    } cases[] = {
        {{640, 960}, (480 - 97) * 0.5f},
        {{720, 1280}, (320 * 16 / 9.0f - 97) * 0.5f},
        {{1080, 2400}, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
        m_host = RecordingHost();
        m_host.background.reset(engine::make<engine::Sprite>(solidTexture(320, 480, {40, 160, 220, 255})));
        setScreen(c.window);
        openStudio();
        EXPECT_NEAR(m_host.background->getPositionY(), c.pictureY, 1e-3f);
        const engine::Size area = canvas()->getContentSize();
        EXPECT_EQ(canvas()->getPosition(), Vec2(area.width * 0.5f, area.height * 0.5f))
            << "the canvas's corner is not on the origin";
        stroke({{60, 100}, {160, 101}, {260, 100}});
        pressBack();
        step();
        ASSERT_NE(m_host.doodle, nullptr);
        const UnitPixels drawn = unitPixels(static_cast<engine::RenderTexture*>(m_host.doodle.get()));
        const engine::Image* first = drawn.image.get();
        EXPECT_FLOAT_EQ(drawn.pixelsPerUnit, c.window.width / 320) << "the doodle is not at the window's density";
        // The stroke lies where the host, centring the doodle on the picture, shows it over the picture.
        const float strokeRow = std::round(100 - c.pictureY + first->getHeight() / drawn.pixelsPerUnit * 0.5f);
        EXPECT_TRUE(colorNear(drawn, 160, strokeRow, {196, 0, 0, 255}));
        EXPECT_TRUE(colorNear(drawn, 160, strokeRow + 30, kClear, 0));
        for (int visit = 0; visit < 10; ++visit) {
            openStudio();
            pressBack();
            step();
        }
        auto* last = dynamic_cast<engine::RenderTexture*>(m_host.doodle.get());
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(differingPixels(*first, *last->newImage()), 0) << "the doodle moved or blurred";
    }
}

// The nodes under `root` (not `root` itself) whose drawn box leaves the window, by their frames'
// or classes' names.
std::vector<std::string> partsOutside(engine::Node* root, const engine::Size& window)
{
    std::vector<std::string> out;
    std::vector<engine::Node*> nodes(root->getChildren().begin(), root->getChildren().end());
    while (!nodes.empty()) {
        engine::Node* node = nodes.back();
        nodes.pop_back();
        if (!node->isVisible()) continue;
        const engine::Size& size = node->getContentSize();
        if (size.width > 0 && size.height > 0) {
            const Vec2 a = node->convertToWorldSpace(Vec2()), b = node->convertToWorldSpace(Vec2(size.width, size.height));
            const float slack = 0.5f;
            if (std::min(a.x, b.x) < -slack || std::min(a.y, b.y) < -slack || std::max(a.x, b.x) > window.width + slack ||
                std::max(a.y, b.y) > window.height + slack)
                out.push_back(typeid(*node).name());
        }
        for (engine::Node* child : node->getChildren()) nodes.push_back(child);
    }
    return out;
}

TEST_F(StudioSceneTest, BothMenusFitEveryWindowAndKeepTheirPlaceWhereTheyFitAlready)
{
    // Where the panel is drawn (its picture's centre above the bottom) on the shapes the studio
    // was drawn for; other shapes only need it inside the window.
    const struct {
        engine::Size window;
        float pensY, stampsY;   // 0: anywhere inside
    } cases[] = {
        {{640, 960}, 240 - 35, 240 - 40},
        {{720, 1280}, 320 * 8 / 9.0f - 35, 320 * 8 / 9.0f - 40},
        {{768, 1024}, 0, 0},
        {{800, 1280}, 0, 0},
        {{1080, 2400}, 0, 0},
        {{1080, 2520}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << " x " << c.window.height);
        m_host = RecordingHost();
        setScreen(c.window);
        openStudio();
        const engine::Size window = runner()->getWinSize();
        auto* pens = openMenu<DrawPensMenu>(bar()->getPenButton());
        ASSERT_NE(pens, nullptr);
        EXPECT_EQ(partsOutside(pens, window), std::vector<std::string>()) << "the pens panel leaves the window";
        if (c.pensY) {
            EXPECT_NEAR(pens->getBackground()->getPositionY(), c.pensY, 1e-3f);
            EXPECT_FLOAT_EQ(pens->getBackground()->getScale(), 1.0f);
        }
        tapNode(pens->getCloseButton());
        waitMenuGone();
        auto* stamps = openMenu<DrawStampsMenu>(bar()->getStampButton());
        ASSERT_NE(stamps, nullptr);
        EXPECT_EQ(partsOutside(stamps, window), std::vector<std::string>()) << "the stamps panel leaves the window";
        if (c.stampsY) {
            EXPECT_NEAR(stamps->getBackground()->getPositionY(), c.stampsY, 1e-3f);
        }
        // The panel still works where it is drawn: a stamp picked by touch.
        tapNode(stamps->getDrawStampsListLayer()->getAllButtons()[23].get());
        EXPECT_EQ(studio()->getSelectedStampIndex(), 23);
        waitMenuGone();
        pressBack();
        step();
    }
}

TEST_F(StudioSceneTest, AHostThatOnlyKeepsAReferenceGetsItsPictureBackStillMoving)
{
    m_host.reparent = false;
    m_host.background.reset(engine::make<engine::Sprite>(solidTexture(320, 383, {40, 160, 220, 255})));
    m_host.background->runAction(engine::make<engine::RepeatForever>(engine::make<engine::RotateBy>(1, 10)));
    openStudio();
    pressBack();
    step();
    step();
    ASSERT_EQ(studio(), nullptr);
    EXPECT_EQ(m_host.background->getParent(), nullptr);
    EXPECT_EQ(m_host.background->numberOfRunningActions(), 1u) << "closing the studio stopped the host's picture";
}

TEST_F(StudioSceneTest, WithoutADelegateTheStudioIsAnEmptyPadThatOnlyPops)
{
    stage();
    runner()->pushScene(StudioScene::scene(nullptr));
    step();
    ASSERT_NE(studio(), nullptr);
    stroke({{60, 100}, {260, 100}});
    EXPECT_TRUE(colorNear(drawing(), 160, 100, {196, 0, 0, 255}));
    pressBack();
    step();
    EXPECT_EQ(studio(), nullptr);
    EXPECT_EQ(runner()->getSceneStackSize(), 1u);
}

// How many pixels of a column's alpha profile lie strictly between 10 % and 90 % of its peak on
// each side of the peak, and the profile around the peak for a failure message.
struct EdgeWidths {
    int below = 0, above = 0;
    std::string profile;
};
EdgeWidths edgeWidths(const UnitPixels& pixels, int column)
{
    const engine::Image& image = *pixels.image;
    std::vector<int> alpha(size_t(image.getHeight()));
    for (int row = 0; row < image.getHeight(); ++row) alpha[size_t(row)] = image.getPixel(column, image.getHeight() - 1 - row).a;
    const auto peakAt = std::max_element(alpha.begin(), alpha.end());
    const int peak = *peakAt;
    EdgeWidths widths;
    for (size_t row = 0; row < alpha.size(); ++row) {
        const bool soft = alpha[row] * 10 > peak && alpha[row] * 10 < peak * 9;
        if (soft) ++(row < size_t(peakAt - alpha.begin()) ? widths.below : widths.above);
        if (alpha[row] > 0) widths.profile += std::to_string(alpha[row]) + " ";
    }
    return widths;
}

TEST_F(StudioSceneTest, AStrokeDrawnAt1080x1920IsDrawnAtTheWindowsPixels)
{
    // One canvas pixel a window pixel, and each edge of a pencil line (across it, away from its
    // ends) ramps from 10 % to 90 % within a few of them: the pencil's dab is solid to 55 % of its
    // radius and fades out beyond, so the ramp its overlapping stamps leave grows with the width
    // (3 window pixels for the thin pencil, 6 for the thick one). A canvas of one pixel a unit,
    // enlarged 3.375 times, spreads every edge over at least one enlarged texel more.
    setScreen({1080, 1920});
    openStudio();
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->getPixelsWide(), 1080);
    EXPECT_FLOAT_EQ(canvas()->getPixelsPerUnit(), 3.375f);
    const struct {
        const char* name;
        float width;
        int ramp;   // the widest 10-90 % edge, window pixels
    } widths[] = {{"thin", 0.5f, 3}, {"middle", 1.0f, 5}, {"thick", 2.0f, 6}};
    for (const auto& w : widths) {
        SCOPED_TRACE(w.name);
        canvas()->clear(0, 0, 0, 0);
        Brush* pen = engine::make<NormalPen>();
        static_cast<NormalPen*>(pen)->setColor({196, 0, 0});
        pen->setScale(w.width);
        canvas()->setBrush(pen);
        stroke({{60, 200}, {160, 201}, {260, 200}});
        const UnitPixels drawn = drawing();
        for (int column : {400, 540, 700}) {
            const EdgeWidths e = edgeWidths(drawn, column);
            EXPECT_LE(e.below, w.ramp) << "column " << column << ": " << e.profile;
            EXPECT_LE(e.above, w.ramp) << "column " << column << ": " << e.profile;
            EXPECT_GE(e.below + e.above, 2) << "no edge at all: the line is not there";
        }
    }
}

} // namespace
