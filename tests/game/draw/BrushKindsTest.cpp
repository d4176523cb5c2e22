// A brush kind that exists only as a row: added at run time with no brush class of its own (it
// draws with a TintedBrush), it draws its two layers (the inner one above the outer until the
// finger lifts), undo takes its stroke back, the pens menu shows it as a kind of its own with its
// title, its swatches and its width, keeps its choices apart from the other kinds', and the studio
// makes its brush from them and shows it on the top bar's pen button.
#include "tests/game/draw/StudioSceneFixture.h"

#include "engine/scene/Label.h"
#include "engine/ui/Slider.h"
#include "game/draw/Brush.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/CellButton.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawPenTypeSegmentedControl.h"
#include "game/draw/DrawPensListLayer.h"
#include "game/draw/DrawPensMenu.h"
#include "game/draw/DrawTopBar.h"
#include "game/draw/DrawTopBarButton.h"
#include "game/draw/DropDownPopup.h"
#include "game/draw/Sticker.h"

using engine::Rgb;
using engine::Vec2;
using namespace clinic::studio;

namespace {

constexpr int32_t kStandInType = 77;
// The stand-in's palette: outside, inside.
const std::vector<PenColors> kPalette = {
    {{0, 0, 255}, {255, 255, 0}},
    {{0, 160, 0}, {255, 0, 255}},
    {{255, 0, 0}, {0, 255, 255}},
};

BrushKind standInRow()
{
    BrushKind kind;
    kind.type = kStandInType;
    kind.name = "stand_in";
    kind.layers = {{.picture = "DrawResources/brush/pen_brush_1.png", .scale = 2, .colorSlot = 0},
                   {.picture = "DrawResources/brush/pen_brush_1.png", .colorSlot = 1, .inner = true}};
    kind.openTitle = "Stand-in pen";
    kind.changeTitle = "Stand-in pen picked";
    kind.button = {250, "draw_uizj.png", "draw_uizjd.png", {{"draw_ssicd1.png", 0}, {"draw_ssicd2.png", 1}, {"draw_ssic.png"}}};
    kind.palette = [] { return kPalette; };
    kind.swatch = {{"draw_sscb1.png", 1}, {"draw_sscb2.png", 0}};
    kind.firstColor = 1;
    kind.firstWidth = 0.5f;
    kind.previewPerWidth = 2;
    return kind;
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> data;
    // (x, y) from the bottom left; rows are stored top first.
    const uint8_t* at(int x, int y) const { return &data[size_t(((height - 1 - y) * width + x) * 4)]; }
};

Pixels read(engine::RenderTexture* texture)
{
    engine::Image* image = texture->newImage();
    Pixels p{image->getWidth(), image->getHeight(), {}};
    p.data.assign(image->getData(), image->getData() + image->getDataSize());
    return p;
}

// The tints of a background's icons, in child order.
std::vector<Rgb> tints(const engine::Node* background)
{
    std::vector<Rgb> out;
    for (engine::Node* icon : background->getChildren()) out.push_back(icon->getColor());
    return out;
}

class BrushKindsTest : public StudioSceneFixture {
protected:
    void SetUp() override
    {
        StudioSceneFixture::SetUp();
        if (IsSkipped()) return;
        addBrushKind(standInRow());
    }
    void TearDown() override
    {
        removeBrushKind(kStandInType);
        StudioSceneFixture::TearDown();
    }
    static const BrushKind& standIn() { return *brushKindOf(kStandInType); }
    static int standInIndex() { return pensMenuIndexOf(kStandInType); }
};

} // namespace

TEST_F(BrushKindsTest, AStandInRowDrawsBothLayersAndUndoTakesItsStrokeBack)
{
    DrawPenCanvas* canvas = engine::make<DrawPenCanvas>(100, 100);
    ASSERT_NE(canvas, nullptr);
    engine::RefPtr<DrawPenCanvas> held(canvas);
    Brush* pen = makeBrush(standIn(), {kPalette[0], 0.5f, {}});
    ASSERT_NE(dynamic_cast<TintedBrush*>(pen), nullptr) << "a row without a maker draws with a TintedBrush";
    EXPECT_EQ(pen->getBrushType(), kStandInType);
    canvas->setBrush(pen);
    ASSERT_NE(canvas->getBrushSprite1(), nullptr);
    ASSERT_NE(canvas->getBrushSprite2(), nullptr);
    EXPECT_EQ(canvas->getBrushSprite3(), nullptr);
    const Pixels empty = read(canvas->getRenderTexture());

    canvas->touchBeganAtPoint(Vec2(20, 50));
    canvas->touchMovedAtPoint(canvas->getLastPoint(), Vec2(80, 50));
    canvas->drawQueuedStamps();
    // While the finger is down the inside is in the aux texture: the main one shows only blue.
    const Pixels down = read(canvas->getRenderTexture());
    EXPECT_GT(down.at(50, 50)[2], 200);
    EXPECT_LT(down.at(50, 50)[0], 50);
    EXPECT_GT(read(canvas->getAuxRenderTexture()).at(50, 50)[0], 200);

    canvas->onTouchesEnded({}, nullptr);
    const Pixels lifted = read(canvas->getRenderTexture());
    EXPECT_GT(lifted.at(50, 50)[0], 200) << "the inside is merged above the outside";
    bool outsideShows = false;   // above the inside line, within the line twice as wide
    for (int y = 51; y < 66 && !outsideShows; ++y) outsideShows = lifted.at(50, y)[2] > 100 && lifted.at(50, y)[0] < 50;
    EXPECT_TRUE(outsideShows) << "the outside shows around the inside";

    ASSERT_TRUE(canvas->canUndo());
    canvas->undo();
    EXPECT_EQ(read(canvas->getRenderTexture()).data, empty.data);
}

TEST_F(BrushKindsTest, AStandInRowIsAKindOfThePensMenuWithItsTitleSwatchesAndWidth)
{
    loadAtlases();
    DrawPensMenu* menu = engine::make<DrawPensMenu>();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> calls;
    menu->setOnPenStyleChanged([&](engine::Ref*) { calls.push_back("changed"); });
    menu->setOnClose([&](engine::Ref*) { calls.push_back("closed"); });
    stage()->addChild(menu);
    DrawPenTypeSegmentedControl* kinds = menu->getPenTypeSegmentedControl();
    ASSERT_EQ(kinds->getKindCount(), 6);
    ASSERT_EQ(standInIndex(), 5);
    CellButton* button = kinds->getButton(5);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition().x, 250 * kUiScale);

    auto title = [&] { return static_cast<engine::Label*>(menu->getTitleSticker()->getSprite())->getString(); };
    const DrawPensMenu::DataControl start = firstPenChoices();
    DrawPensMenu::DataControl choices = start;
    choices.penType = 5;
    menu->setDataControl(choices);
    EXPECT_FALSE(button->isEnabled()) << "the selected kind's button";
    EXPECT_EQ(title(), "Stand-in pen");
    // Its button's pictures take the chosen entry's colours (its first, 1): outside, inside, none.
    const std::vector<Rgb> buttonTints = tints(button->getBackgroundSpriteForState(engine::ControlState::Normal));
    ASSERT_EQ(buttonTints.size(), 3u);
    EXPECT_EQ(buttonTints[0], kPalette[1][0]);
    EXPECT_EQ(buttonTints[1], kPalette[1][1]);

    // A swatch per palette entry in one row, each tinted inside then outside; the first colour chosen.
    DrawPensListLayer* grid = menu->getDrawPensListLayer();
    ASSERT_EQ(grid->getAllButtons().size(), kPalette.size());
    EXPECT_EQ(grid->getLayout(), (std::vector<int>{3}));
    for (size_t k = 0; k < kPalette.size(); ++k) {
        SCOPED_TRACE("swatch " + std::to_string(k));
        EXPECT_EQ(tints(grid->getAllButtons()[k]->getBackgroundSprite()), (std::vector<Rgb>{kPalette[k][1], kPalette[k][0]}));
        EXPECT_EQ(grid->getAllButtons()[k]->isEnabled(), k != 1);
    }
    // Its width: the slider sets it straight (0–1), the preview shows twice it.
    EXPECT_FLOAT_EQ(menu->getPenWidthSlider()->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(menu->getPenWidthIndicator()->getScale(), 1.0f);
    const engine::Size track = menu->getPenWidthSlider()->getContentSize();
    tap(menu->getPenWidthSlider()->convertToWorldSpace(Vec2(track.width, track.height * 0.5f)));
    EXPECT_FLOAT_EQ(chosenWidth(menu->getDataControl(), standIn()), 1.0f);
    EXPECT_FLOAT_EQ(menu->getPenWidthIndicator()->getScale(), 2.0f);

    // Picking a swatch keeps the stand-in's colour and touches no other kind's choice.
    tapNode(grid->getAllButtons()[2].get());
    EXPECT_EQ(calls, (std::vector<std::string>{"changed", "closed"}));
    const DrawPensMenu::DataControl& after = menu->getDataControl();
    EXPECT_EQ(chosenColorIndex(after, standIn()), 2);
    DrawPensMenu::DataControl others = after;
    others.otherKinds = start.otherKinds;
    others.penType = start.penType;
    EXPECT_EQ(others, start) << "a named kind's choice changed";
    EXPECT_EQ(tints(button->getBackgroundSpriteForState(engine::ControlState::Disabled))[0], kPalette[2][0]);

    // Away to the pencil and back: each kind shows its own choice.
    tapNode(kinds->getNormalPenButton());
    EXPECT_EQ(menu->getDataControl().penType, 0);
    EXPECT_FALSE(grid->getAllButtons()[3]->isEnabled()) << "the pencil's swatch 3";
    tapNode(button);
    EXPECT_EQ(menu->getDataControl().penType, 5);
    EXPECT_EQ(title(), "Stand-in pen picked");
    EXPECT_FALSE(grid->getAllButtons()[2]->isEnabled());
    EXPECT_FLOAT_EQ(menu->getPenWidthSlider()->getValue(), 1.0f);
}

TEST_F(BrushKindsTest, TheStudioMakesTheStandInsBrushFromItsChoiceShowsItOnTheTopBarAndUndoesIt)
{
    openStudio();
    StudioScene* s = studio();
    DrawTopBar* bar = s->getDrawTopBar();
    tapNode(bar->getPenButton());
    DropDownPopup* pop = s->getCurrentPopLayer();
    ASSERT_NE(pop, nullptr);
    advance(0.5f);
    auto* menu = dynamic_cast<DrawPensMenu*>(pop->getSubNode());
    ASSERT_NE(menu, nullptr);

    // The top bar follows the kind at once, in its first colour.
    tapNode(menu->getPenTypeSegmentedControl()->getButton(standInIndex()));
    EXPECT_EQ(bar->getPenTypeSelectedIndex(), standInIndex());
    EXPECT_EQ(bar->getPenColorSelectedIndex(), 1);
    engine::NinePatchSprite* shown = bar->getPenButton()->getBackgroundSprite();
    EXPECT_EQ(iconFrames(shown, {"draw_ssicd1.png", "draw_ssicd2.png", "draw_ssic.png"}),
              (std::vector<std::string>{"draw_ssicd1.png", "draw_ssicd2.png", "draw_ssic.png"}));
    EXPECT_EQ(tints(shown)[0], kPalette[1][0]);
    EXPECT_EQ(tints(shown)[1], kPalette[1][1]);

    // A swatch closes the menu; the brush is the stand-in's, in that entry's colours at its width.
    tapNode(menu->getDrawPensListLayer()->getAllButtons()[2].get());
    EXPECT_EQ(s->getCurrentPopLayer(), nullptr);
    advance(0.5f);
    DrawPenCanvas* canvas = s->getDrawPenCanvas();
    auto* brush = dynamic_cast<TintedBrush*>(canvas->getBrush());
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->getBrushType(), kStandInType);
    EXPECT_EQ(brush->getColors(), kPalette[2]);
    EXPECT_FLOAT_EQ(brush->getScale(), 0.5f);
    EXPECT_EQ(tints(bar->getPenButton()->getBackgroundSprite())[0], kPalette[2][0]);

    // It draws the inside above the outside, and undo takes the stroke back.
    const Pixels empty = read(canvas->getRenderTexture());
    stroke({{60, 100}, {160, 100}, {260, 100}});
    step();
    const Pixels drawn = read(canvas->getRenderTexture());
    const float perUnit = float(drawn.width) / canvas->getContentSize().width;
    const uint8_t* middle = drawn.at(int(160 * perUnit), int(100 * perUnit));
    EXPECT_GT(middle[1], 200) << "the cyan inside";
    EXPECT_GT(middle[2], 200);
    EXPECT_LT(middle[0], 60);
    tapNode(bar->getUndoButton());
    EXPECT_EQ(read(canvas->getRenderTexture()).data, empty.data);
}

// Kinds without a field of their own keep their choices by type in a small table: each reads its
// first values until changed, and one past the table's room keeps reading them without taking
// another kind's entry.
TEST(PenChoicesTest, KindsWithoutAFieldKeepTheirOwnChoicesUpToTheTablesRoom)
{
    std::vector<BrushKind> rows(PenChoices::kOtherKinds + 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k].type = int32_t(100 + k);
        rows[k].firstColor = 4;
        rows[k].firstWidth = 0.75f;
    }
    PenChoices choices = firstPenChoices();
    const PenChoices start = choices;
    EXPECT_EQ(chosenColorIndex(choices, rows[0]), 4);
    EXPECT_FLOAT_EQ(chosenWidth(choices, rows[0]), 0.75f);
    EXPECT_EQ(choices, start) << "reading took an entry";

    for (size_t k = 0; k < rows.size(); ++k) {
        chooseColorIndex(choices, rows[k], int32_t(10 + k));
        chooseWidth(choices, rows[k], float(k));
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE("kind " + std::to_string(k));
        const bool kept = k < size_t(PenChoices::kOtherKinds);
        EXPECT_EQ(chosenColorIndex(choices, rows[k]), kept ? int32_t(10 + k) : 4);
        EXPECT_FLOAT_EQ(chosenWidth(choices, rows[k]), kept ? float(k) : 0.75f);
    }
    // A kind with fields keeps its choice there.
    const BrushKind& chalk = *brushKindOf(kBrushTypeChalkPen);
    chooseColorIndex(choices, chalk, 9);
    EXPECT_EQ(choices.chalkPenColorIndex, 9);
}
