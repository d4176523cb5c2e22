// A brush kind that exists only as a row: added at run time with a Brush subclass of its own, it
// draws its two layers (the inner one above the outer until the finger lifts), undo takes its
// stroke back, and the pens menu shows it as a kind of its own with its title.
#include "tests/game/draw/StudioSceneFixture.h"

#include "engine/scene/Label.h"
#include "game/draw/Brush.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/CellButton.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawPenTypeSegmentedControl.h"
#include "game/draw/DrawPensMenu.h"
#include "game/draw/Sticker.h"

using engine::Rgb;
using engine::Vec2;
using namespace clinic::studio;

namespace {

constexpr int32_t kStandInType = 77;
constexpr Rgb kOutside{0, 0, 255}, kInside{255, 255, 0};

class StandInPen : public Brush {
public:
    StandInPen() : Brush(kStandInType) {}
};

BrushKind standInRow()
{
    BrushKind kind;
    kind.type = kStandInType;
    kind.layers = {{.picture = "DrawResources/brush/pen_brush_1.png", .scale = 2, .colorSlot = 0},
                   {.picture = "DrawResources/brush/pen_brush_1.png", .colorSlot = 1, .inner = true}};
    kind.colors = [](const Brush&) { return std::vector<Rgb>{kOutside, kInside}; };
    kind.openTitle = "Stand-in pen";
    kind.changeTitle = "Stand-in pen picked";
    kind.button = {250, "draw_uiy.png", "draw_uiyd.png", {{"draw_sbic.png", -1}}};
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
};

} // namespace

TEST_F(BrushKindsTest, AStandInRowDrawsBothLayersAndUndoTakesItsStrokeBack)
{
    DrawPenCanvas* canvas = engine::make<DrawPenCanvas>(100, 100);
    ASSERT_NE(canvas, nullptr);
    engine::RefPtr<DrawPenCanvas> held(canvas);
    StandInPen* pen = engine::make<StandInPen>();
    pen->setScale(0.5f);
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

TEST_F(BrushKindsTest, AStandInRowIsAKindOfThePensMenuWithItsTitle)
{
    loadAtlases();
    DrawPensMenu* menu = engine::make<DrawPensMenu>();
    ASSERT_NE(menu, nullptr);
    stage()->addChild(menu);
    DrawPenTypeSegmentedControl* kinds = menu->getPenTypeSegmentedControl();
    ASSERT_EQ(kinds->getKindCount(), 6);
    CellButton* button = kinds->getButton(5);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition().x, 250 * kUiScale);

    auto title = [&] { return static_cast<engine::Label*>(menu->getTitleSticker()->getSprite())->getString(); };
    DrawPensMenu::DataControl choices;
    choices.penType = 5;
    menu->setDataControl(choices);
    EXPECT_FALSE(button->isEnabled()) << "the selected kind's button";
    EXPECT_EQ(title(), "Stand-in pen");

    tapNode(kinds->getNormalPenButton());
    EXPECT_EQ(menu->getDataControl().penType, 0);
    tapNode(button);
    EXPECT_EQ(menu->getDataControl().penType, 5);
    EXPECT_EQ(title(), "Stand-in pen picked");
}
