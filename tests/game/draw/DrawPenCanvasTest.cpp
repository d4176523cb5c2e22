// Strokes of every brush kind drawn into the pen canvas and read back as pixels.
#include "tests/game/draw/StudioFixture.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "game/draw/Brush.h"
#include "game/draw/DrawPenCanvas.h"

#include <cstdlib>

using engine::Rgb;
using engine::Rgba;
using engine::Image;
using engine::Vec2;
using namespace clinic::studio;

namespace {

// The canvas is as many units across as the read-back image is pixels, so the tests use one set of
// coordinates for both, with (50, 50) in the middle.
constexpr int kSize = 100;
constexpr Rgba kClear{0, 0, 0, 0};

// Holds one canvas for each test and reads its two surfaces back. Finished strokes end up on the
// main surface, while the aux one carries the inside line of pens that have one, until the finger
// lifts.
class DrawPenCanvasTest : public StudioFixture {
protected:
    void SetUp() override
    {
        StudioFixture::SetUp();
        // A skipped set-up leaves m_canvas null, and TearDown still runs after a skip, hence its
        // check.
        if (IsSkipped()) return;
        m_canvas = engine::make<DrawPenCanvas>(kSize, kSize);
        ASSERT_NE(m_canvas, nullptr);
        // Takes a reference of the fixture's own, so the canvas lives through the test. TearDown
        // gives it back.
        m_canvas->retain();
    }
    void TearDown() override
    {
        if (m_canvas) m_canvas->release();
        StudioFixture::TearDown();
    }

    // Reads the pixels back at the time of the call. An image taken earlier does not follow later
    // drawing, so tests call this again after each stroke they want to see.
    Image& main() { return *m_canvas->getRenderTexture()->newImage(); }
    Image& aux() { return *m_canvas->getAuxRenderTexture()->newImage(); }

    // A stroke as the touch handlers make it: down, moves through `points`, up.
    void stroke(std::initializer_list<Vec2> points, bool lift = true)
    {
        // The first point is read unconditionally, so the list must not be empty. A single point
        // makes a tap, with no move.
        auto it = points.begin();
        m_canvas->touchBeganAtPoint(*it);
        // Each move starts from the canvas's own last point, as set by the previous call, so the
        // segments join up.
        for (++it; it != points.end(); ++it) m_canvas->touchMovedAtPoint(m_canvas->getLastPoint(), *it);
        // An empty touch list is enough to end a stroke made by direct calls. With lift false the
        // stroke stays open, which leaves the aux surface unmerged for a test to look at.
        if (lift) m_canvas->onTouchesEnded({}, nullptr);
    }

    static NormalPen* normalPen(Rgb color, float scale = 1)
    {
        NormalPen* pen = engine::make<NormalPen>();
        pen->setColor(color);
        pen->setScale(scale);
        return pen;
    }
    static DoubleColorPen* doublePen(Rgb outside, Rgb inside, float scale)
    {
        DoubleColorPen* pen = engine::make<DoubleColorPen>();
        pen->setOutsideColor(outside);
        pen->setInsideColor(inside);
        pen->setScale(scale);
        return pen;
    }

    DrawPenCanvas* m_canvas = nullptr;
};

// The round dab is 16 units across: opaque in its middle, faded to nothing at its rim.
constexpr int kRoundRadius = 8;

} // namespace

TEST_F(DrawPenCanvasTest, StartsEmptyWithAGreyNormalPen)
{
    // Fatal, because the next line casts to NormalPen without a check of its own.
    ASSERT_EQ(m_canvas->getBrush()->getBrushType(), kBrushTypeNormalPen);
    EXPECT_EQ(static_cast<NormalPen*>(m_canvas->getBrush())->getColor(), (Rgb{166, 166, 166}));
    EXPECT_EQ(m_canvas->getContentSize(), engine::Size(kSize, kSize));
    // The zero point stands for no stroke in progress. Later tests use it to tell that a stroke
    // has ended or did not begin.
    EXPECT_EQ(m_canvas->getLastPoint(), Vec2());
    EXPECT_TRUE(colorNear(main(), 50, 50, kClear, 0));
    ASSERT_NE(m_canvas->getBrushSprite1(), nullptr);
    EXPECT_EQ(m_canvas->getBrushSprite1()->getContentSize(), engine::Size(16, 16));
}

TEST_F(DrawPenCanvasTest, NormalPenLaysItsColourAlongTheStroke)
{
    m_canvas->setBrush(normalPen({196, 0, 0}));
    stroke({{20, 50}, {50, 50}, {80, 50}});
    Image& image = main();
    // 35 and 65 lie between the points handed over, so they are covered by the stamps laid along
    // the segments and not by the ends.
    for (int x : {20, 35, 50, 65, 80})
        EXPECT_TRUE(colorNear(image, x, 50, {196, 0, 0, 255})) << "on the line";
    // y 60 is two units past the dab's rim, so not even its faded edge may show there.
    EXPECT_TRUE(colorNear(image, 50, 50 + kRoundRadius + 2, kClear, 0)) << "beside the line";
    EXPECT_TRUE(colorNear(image, 80 + kRoundRadius + 2, 50, kClear, 0)) << "past the end";
    EXPECT_TRUE(colorNear(aux(), 50, 50, kClear, 0)) << "a normal pen leaves the aux surface alone";
}

TEST_F(DrawPenCanvasTest, ScaleSetsTheDrawnWidth)
{
    m_canvas->setBrush(normalPen({0, 0, 255}, 2));
    stroke({{50, 50}});
    Image& image = main();
    // x 58 is the very rim of a dab at scale 1, where it has faded to nothing. Full colour there
    // proves that the scale was applied.
    EXPECT_TRUE(colorNear(image, 50 + 8, 50, {0, 0, 255, 255})) << "inside a dab of scale 2";
    EXPECT_TRUE(colorNear(image, 50 + 2 * kRoundRadius + 1, 50, kClear, 0));
}

TEST_F(DrawPenCanvasTest, SegmentsLayOneStampPerUnitFromTheStart)
{
    engine::Sprite* sprite = m_canvas->getBrushSprite1();
    struct Case { Vec2 from, to; int step; std::vector<Vec2> expected; };
    // The end point gets no stamp, because the next segment starts with it and would lay it twice.
    // Over 50 units with a step of 20, stamps fall at distances 0, 20 and 40 along the direction
    // (0.6, 0.8), giving (0, 0), (12, 16) and (24, 32).
    const Case cases[] = {
        {{10, 10}, {14, 10}, 1, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {{10, 10}, {10.5f, 10}, 1, {{10, 10}}},                 // shorter than one unit: one stamp
        {{10, 10}, {10, 10}, 1, {{10, 10}}},
        {{0, 0}, {30, 40}, 20, {{0, 0}, {12, 16}, {24, 32}}},    // 50 units, every 20th
        {{10, 10}, {13, 10}, 0, {{10, 10}, {11, 10}, {12, 10}}}, // a step of 0 is taken as 1
    };
    // drawLine is called directly here, outside the touch methods, so the test binds the target
    // itself and unbinds it after the last case.
    m_canvas->getRenderTexture()->begin();
    for (const Case& c : cases) {
        std::vector<Vec2> points;
        m_canvas->drawLine(c.from, c.to, sprite, c.step, false, &points);
        // Fatal, since the loop below indexes the expected list by the number of points returned.
        ASSERT_EQ(points.size(), c.expected.size()) << "from (" << c.from.x << ", " << c.from.y << ") to ("
                                                   << c.to.x << ", " << c.to.y << ") step " << c.step;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-4) << "stamp " << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-4) << "stamp " << i;
        }
    }
    m_canvas->getRenderTexture()->end();
}

TEST_F(DrawPenCanvasTest, DoubleColorPenKeepsItsInsideAboveUntilTheFingerLifts)
{
    // Outer line 16 units wide (scale 2 × 0.5), inner line 8.
    m_canvas->setBrush(doublePen({0, 0, 0}, {255, 255, 255}, 0.5f));
    EXPECT_FALSE(m_canvas->getAuxRenderTexture()->isVisible()) << "an empty aux surface is not drawn";
    // Left unlifted, so the two lines can be read apart from each other before the merge.
    stroke({{10, 50}, {90, 50}}, false);
    EXPECT_TRUE(m_canvas->getAuxRenderTexture()->isVisible()) << "shown while its stroke runs";
    EXPECT_TRUE(colorNear(main(), 50, 50, {0, 0, 0, 255})) << "outside line on the main surface";
    EXPECT_TRUE(colorNear(aux(), 50, 50, {255, 255, 255, 255})) << "inside line on the aux surface";
    // Six units off the line lies outside the inner line's 4 and within the outer line's 8. The
    // same distance is used below to find the outside band.
    EXPECT_TRUE(colorNear(aux(), 50, 56, kClear, 0)) << "the inside line is the narrower";

    m_canvas->onTouchesEnded({}, nullptr);
    EXPECT_TRUE(colorNear(main(), 50, 50, {255, 255, 255, 255})) << "merged on lift";
    // The band is read near the dab's soft rim, so a small difference in colour is allowed.
    EXPECT_TRUE(colorNear(main(), 50, 56, {0, 0, 0, 255}, 12)) << "outside band";
    EXPECT_TRUE(colorNear(aux(), 50, 50, kClear, 0)) << "aux cleared on lift";
    EXPECT_FALSE(m_canvas->getAuxRenderTexture()->isVisible()) << "and hidden again";
    EXPECT_EQ(m_canvas->getLastPoint(), Vec2());

    // A later stroke's outer line covers the first stroke's inner line where it crosses it.
    EXPECT_TRUE(colorNear(main(), 56, 50, {255, 255, 255, 255}));
    // Crosses at x 50, with an outer line from 42 to 58 and an inner one from 46 to 54. At x 56
    // just the outer line passes, so the first stroke's merged white turns black there.
    stroke({{50, 10}, {50, 90}});
    EXPECT_TRUE(colorNear(main(), 56, 50, {0, 0, 0, 255}, 12)) << "covered by the crossing outside line";
    EXPECT_TRUE(colorNear(main(), 50, 70, {255, 255, 255, 255})) << "the crossing stroke's own inside";
}

TEST_F(DrawPenCanvasTest, ATapLeavesOneStampOfEachSprite)
{
    LightPen* light = engine::make<LightPen>();
    light->setMainColor({0, 120, 255});
    light->setShadowColor({0, 120, 255});
    light->setCenterColor({255, 255, 255});
    light->setScale(0.5f);
    m_canvas->setBrush(light);
    stroke({{50, 50}}, false);
    // Core of 16 units in the main colour with a faint glow round it; white centre of 8 above.
    EXPECT_TRUE(colorNear(main(), 50, 50, {0, 120, 255, 255}, 4)) << "core";
    // Ten units out is past the core's radius of 8 but within the glow. A single stamp must leave
    // a trace there with an alpha below 16. The stroke test further down expects more than 40 at
    // the same distance, where many stamps overlap.
    const Rgba glow = at(main(), 50 + 10, 50);
    EXPECT_GT(glow.a, 0) << "glow beyond the core";
    EXPECT_LT(glow.a, 16) << "one glow stamp is faint";
    EXPECT_TRUE(colorNear(main(), 50 + 17, 50, kClear, 0)) << "past the glow";
    EXPECT_TRUE(colorNear(aux(), 50, 50, {255, 255, 255, 255})) << "centre on the aux surface";
    EXPECT_TRUE(colorNear(aux(), 50 + 6, 50, kClear, 0)) << "the centre dot is 8 units across";

    // The brush is changed while the light pen's tap is still open, and the new tap lies well away
    // from it, so the old dots don't touch the pixels read below.
    m_canvas->setBrush(doublePen({255, 0, 0}, {0, 255, 0}, 0.5f));
    stroke({{20, 20}}, false);
    EXPECT_TRUE(colorNear(main(), 20, 20, {255, 0, 0, 255})) << "outer dot";
    EXPECT_TRUE(colorNear(aux(), 20, 20, {0, 255, 0, 255})) << "inner dot";
}

TEST_F(DrawPenCanvasTest, LightPenStrokeGlowsAndGetsAWhiteCentreOnLift)
{
    LightPen* light = engine::make<LightPen>();
    light->setMainColor({255, 0, 210});
    light->setShadowColor({255, 0, 210});
    light->setCenterColor({255, 255, 255});
    light->setScale(0.5f);
    m_canvas->setBrush(light);
    stroke({{10, 50}, {90, 50}});
    Image& image = main();
    EXPECT_TRUE(colorNear(image, 50, 50, {255, 255, 255, 255})) << "white centre line";
    // Six units off the line falls between the white centre, which ends at 4, and the core's edge
    // at 8.
    EXPECT_TRUE(colorNear(image, 50, 50 + 6, {255, 0, 210, 255}, 6)) << "core around it";
    const Rgba glow = at(image, 50, 50 + 10);
    EXPECT_GT(glow.a, 40) << "the glow stamps add up along the stroke";
    EXPECT_LT(glow.a, 255);
    // The shadow colour has no green, so any green in the glow would have come from the white
    // centre.
    EXPECT_EQ(glow.g, 0) << "glow in the shadow colour";
}

TEST_F(DrawPenCanvasTest, ChalkIsGrainyAndAZeroWidthStillFinishes)
{
    ChalkPen* chalk = engine::make<ChalkPen>();
    chalk->setColor({255, 222, 0});
    m_canvas->setBrush(chalk);
    // Fixes the random sequence, so the grain and the counts below come out the same on each run.
    srand48(7);
    stroke({{10, 50}, {90, 50}});
    Image& image = main();
    // Counts over the 80 columns from x 10 to 89: more than 60 must have some colour, and at least
    // one must be short of full alpha.
    int covered = 0, full = 0;
    for (int x = 10; x < 90; ++x) {
        const Rgba c = at(image, x, 50);
        if (c.a > 0) ++covered;
        if (c.a == 255) ++full;
        // Red is at least as strong as green in (255, 222, 0), and that stays true at any
        // coverage, so it can be checked on thin grains and on empty pixels as well.
        EXPECT_GE(c.r, c.g) << "chalk colour at x " << x;
    }
    EXPECT_GT(covered, 60) << "the grain covers most of the line";
    EXPECT_LT(full, 80) << "chalk is not a solid line";
    EXPECT_TRUE(colorNear(image, 50, 50 + 12, kClear, 0)) << "beside the line";

    // Width 0 makes the step 0; the stroke must still end (one stamp per unit).
    chalk = engine::make<ChalkPen>();
    chalk->setColor({0, 0, 0});
    chalk->setScale(0);
    m_canvas->setBrush(chalk);
    // Coming back from this call is the whole check, and no pixel is read: with a step of 0 taken
    // literally, the walk along the segment would not advance.
    stroke({{10, 10}, {90, 10}});
}

TEST_F(DrawPenCanvasTest, RandomColorPenChangesColourOncePerMove)
{
    // Fixes the colours drawn, so the check that neighbouring moves differ gives the same result
    // on each run.
    srand48(99);
    m_canvas->setBrush(engine::make<RandomColorPen>());
    engine::Sprite* sprite = m_canvas->getBrushSprite1();
    m_canvas->touchBeganAtPoint({20, 20});
    const Rgb first = sprite->getColor();
    EXPECT_TRUE(colorNear(main(), 20, 20, {first.r, first.g, first.b, 255})) << "the tap's colour";
    Rgb previous = first;
    for (int i = 1; i <= 5; ++i) {
        // Moves run in tens from x 20, so the first covers 20 to 30 and is read at its middle, 25.
        // The next segment has not been drawn yet at that moment, so its colour can't spill over
        // the pixel.
        m_canvas->touchMovedAtPoint(m_canvas->getLastPoint(), {20.0f + 10 * i, 20});
        const Rgb now = sprite->getColor();
        EXPECT_FALSE(now == previous) << "move " << i;
        // The whole segment in the move's colour (its stamps end before the next segment starts).
        EXPECT_TRUE(colorNear(main(), 20 + 10 * i - 5, 20, {now.r, now.g, now.b, 255}, 4)) << "move " << i;
        previous = now;
    }
}

TEST_F(DrawPenCanvasTest, EraserCutsATransparentHole)
{
    // Starts from opaque red, because an eraser on an empty canvas would leave nothing to tell
    // apart.
    m_canvas->getRenderTexture()->clear(1, 0, 0, 1);
    Eraser* eraser = engine::make<Eraser>();
    eraser->setScale(1);
    m_canvas->setBrush(eraser);
    // The stamp adds no colour of its own and scales what is there by one minus its alpha: an
    // opaque middle leaves 0, and a rim alpha of a quarter leaves three quarters.
    EXPECT_EQ(m_canvas->getBrushSprite1()->getBlendFunc(),
              (engine::BlendFunc{engine::BlendFunc::kZero, engine::BlendFunc::kOneMinusSrcAlpha}));
    stroke({{20, 50}, {80, 50}});
    Image& image = main();
    EXPECT_TRUE(colorNear(image, 50, 50, kClear, 0)) << "transparent, not white";
    EXPECT_TRUE(colorNear(image, 20, 50, kClear, 0));
    EXPECT_TRUE(colorNear(image, 50, 80, {255, 0, 0, 255}, 0)) << "untouched elsewhere";
    const Rgba edge = at(image, 50, 50 + 6);
    EXPECT_GT(edge.a, 0) << "the soft rim erases in part";
    EXPECT_LT(edge.a, 255);
    // Red and alpha began equal and are scaled by the same factor, so they must remain equal at
    // the half-erased edge.
    EXPECT_EQ(edge.r, edge.a) << "what is left stays premultiplied red";
}

TEST_F(DrawPenCanvasTest, StampsArePlacedOnTouchDownOnlyAtTheirScale)
{
    // The frame is registered before the brush is set, since setBrush builds the sprite from the
    // stamp's file name. The next test shows what happens when the frame is absent.
    engine::SpriteFrameCache::instance()->addSpriteFrame(solidFrame(10, 10, {0, 0, 255, 255}), "stamp_1.png");
    Stamp* stamp = engine::make<Stamp>();
    stamp->setFileName("stamp_1.png");
    stamp->setScale(2);
    m_canvas->setBrush(stamp);

    // Through the touch handlers, as the draw scene registers the canvas.
    touches()->addMultiTouchHandler(m_canvas, 0);
    press({30, 30});
    move({60, 30});
    move({70, 60});
    release({70, 60});
    // Unregisters the canvas before TearDown gives up its reference, so the touch dispatcher has
    // no entry left for it. The cast names the base under which it was registered.
    touches()->removeDelegate(static_cast<engine::MultiTouchHandler*>(m_canvas));

    Image& image = main();
    EXPECT_TRUE(colorNear(image, 30, 30, {0, 0, 255, 255}, 0));
    // The stamp is a solid square reaching 10 units each way, so even near its corner, 9 units off
    // on both axes, it is fully coloured, while 11 units off is clear.
    EXPECT_TRUE(colorNear(image, 30 + 9, 30 + 9, {0, 0, 255, 255}, 0)) << "20 units across at scale 2";
    EXPECT_TRUE(colorNear(image, 30 + 11, 30, kClear, 0));
    EXPECT_TRUE(colorNear(image, 60, 30, kClear, 0)) << "dragging draws nothing";
    EXPECT_TRUE(colorNear(image, 70, 60, kClear, 0));
}

TEST_F(DrawPenCanvasTest, AMissingStampFrameDrawsNothing)
{
    // Capturing starts before setBrush, because that is where the absent frame is reported.
    std::vector<std::string>& log = captureLog();
    Stamp* stamp = engine::make<Stamp>();
    stamp->setFileName("no_such_stamp.png");
    m_canvas->setBrush(stamp);
    EXPECT_EQ(m_canvas->getBrushSprite1(), nullptr);
    EXPECT_FALSE(log.empty());
    // With no sprite, the whole path of down and lift must still run through without drawing.
    stroke({{50, 50}});
    EXPECT_TRUE(colorNear(main(), 50, 50, kClear, 0));
}

TEST_F(DrawPenCanvasTest, TheSameBrushTwiceKeepsItsSprites)
{
    NormalPen* pen = normalPen({0, 255, 0});
    m_canvas->setBrush(pen);
    engine::Sprite* sprite = m_canvas->getBrushSprite1();
    m_canvas->setBrush(pen);
    EXPECT_EQ(m_canvas->getBrushSprite1(), sprite);
    m_canvas->setBrush(normalPen({0, 255, 0}));
    // The new pen equals the old one in colour and scale, so it is the brush object that counts
    // and not its settings. A changed brush therefore has to be set as a new object to get new
    // sprites.
    EXPECT_NE(m_canvas->getBrushSprite1(), sprite) << "a new brush builds new sprites";
}

TEST_F(DrawPenCanvasTest, ATouchThatBeganElsewhereDrawsNothing)
{
    // A finger that held a control which went away (a menu's slider) moves on over the canvas.
    m_canvas->setBrush(normalPen({0, 0, 0}));
    engine::Touch* touch = engine::make<engine::Touch>(0, runner()->convertToUI({20, 70}));
    touch->moveTo(runner()->convertToUI({80, 70}));
    // Hands the canvas a move and a lift for a touch it was not told had begun. Neither may start
    // a stroke or move the last point away from zero.
    m_canvas->onTouchesMoved({touch}, nullptr);
    m_canvas->onTouchesEnded({touch}, nullptr);
    EXPECT_EQ(m_canvas->getLastPoint(), Vec2());
    EXPECT_TRUE(colorNear(main(), 20, 70, kClear, 0));
    EXPECT_TRUE(colorNear(main(), 50, 70, kClear, 0));
}

TEST_F(DrawPenCanvasTest, TouchesArriveInSceneCoordinates)
{
    m_canvas->setBrush(normalPen({19, 185, 1}));
    touches()->addMultiTouchHandler(m_canvas, 0);
    press({25, 75});
    move({40, 75});
    EXPECT_EQ(m_canvas->getLastPoint(), Vec2(40, 75));
    release({40, 75});
    EXPECT_EQ(m_canvas->getLastPoint(), Vec2());
    touches()->removeDelegate(static_cast<engine::MultiTouchHandler*>(m_canvas));
    EXPECT_TRUE(colorNear(main(), 25, 75, {19, 185, 1, 255}));
    // x 32 lies between the press at 25 and the move to 40, so it shows the segment and not one of
    // the end stamps.
    EXPECT_TRUE(colorNear(main(), 32, 75, {19, 185, 1, 255}));
}

TEST_F(DrawPenCanvasTest, EachFingerDrawsItsOwnStrokeAndKeepsItsInsideLine)
{
    touches()->addMultiTouchHandler(m_canvas, 0);
    // Pencils: two strokes at once, and nothing between the fingers.
    m_canvas->setBrush(normalPen({0, 0, 0}));
    // The last argument is the finger's id. The moves of the two fingers alternate, so a single
    // shared last point would draw lines across from one to the other.
    press({20, 20}, 1);
    press({20, 80}, 2);
    move({80, 20}, 1);
    move({80, 80}, 2);
    release({80, 20}, 1);
    // Finger 1 has lifted by now, and finger 2 must go on from its own last point, (80, 80).
    move({90, 85}, 2);
    release({90, 85}, 2);
    EXPECT_TRUE(colorNear(main(), 50, 20, {0, 0, 0, 255})) << "the first finger's stroke";
    EXPECT_TRUE(colorNear(main(), 50, 80, {0, 0, 0, 255})) << "the second finger's stroke";
    // Thirty units from either stroke, far beyond the dab's radius of 8, so any colour here can
    // come from nothing but a joining line.
    EXPECT_TRUE(colorNear(main(), 50, 50, kClear, 0)) << "a line joins the fingers";
    EXPECT_TRUE(colorNear(main(), 85, 50, kClear, 0)) << "a line joins the fingers";

    // Two-colour pens: the second finger goes on after the first lifts, and its own outer stamps
    // still do not cover its inside line.
    m_canvas->clear(0, 0, 0, 0);
    m_canvas->setBrush(doublePen({0, 0, 0}, {255, 255, 255}, 0.5f));
    press({10, 30}, 1);
    press({10, 70}, 2);
    move({50, 30}, 1);
    move({50, 70}, 2);
    // The first lift comes while the second stroke is half way. Merging the second finger's inside
    // line now would let its next outer stamps cover it.
    release({50, 30}, 1);
    move({90, 70}, 2);
    release({90, 70}, 2);
    touches()->removeDelegate(static_cast<engine::MultiTouchHandler*>(m_canvas));
    Image& image = main();
    // (46, 70) is the telling point: after the first finger lifts, the second goes on from x 50
    // with outer stamps of radius 8, which reach back to 42. White there shows that its inside
    // line stayed above them.
    for (const Vec2 p : {Vec2(30, 30), Vec2(30, 70), Vec2(46, 70), Vec2(70, 70)})
        EXPECT_TRUE(colorNear(image, int(p.x), int(p.y), {255, 255, 255, 255})) << p.x << ", " << p.y;
    EXPECT_TRUE(colorNear(image, 30, 36, {0, 0, 0, 255}, 12)) << "the outside band";
    EXPECT_TRUE(colorNear(image, 50, 50, kClear, 0));
}

TEST_F(DrawPenCanvasTest, StartNodeIsPaintedInTheMiddle)
{
    engine::Sprite* picture = engine::make<engine::Sprite>(solidTexture(10, 10, {255, 0, 0, 255}));
    m_canvas->setStartNode(picture);
    // Taking the start node away leaves the painted pixels in place, as the reads below show.
    m_canvas->setStartNode(nullptr);
    Image& image = main();
    EXPECT_TRUE(colorNear(image, 50, 50, {255, 0, 0, 255}, 0));
    // The picture is 10 units square and centred on (50, 50), so it spans 45 to 55 and x 56 is
    // just outside.
    EXPECT_TRUE(colorNear(image, 46, 53, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(colorNear(image, 56, 50, kClear, 0));
    // The node was painted into the surface and is not kept as a child of the canvas.
    EXPECT_EQ(picture->getParent(), nullptr);

    m_canvas->clear(0, 0, 0, 0);
    EXPECT_TRUE(colorNear(main(), 50, 50, kClear, 0));
}

TEST_F(DrawPenCanvasTest, TheCanvasShowsBothSurfacesInPlace)
{
    m_canvas->setBrush(doublePen({255, 0, 0}, {0, 0, 255}, 0.5f));
    stroke({{30, 30}}, false);
    // Drawn as the draw scene saves it: both surfaces, aux above main, centred on the canvas.
    engine::RenderTexture* picture = engine::make<engine::RenderTexture>(kSize, kSize);
    picture->beginWithClear(0, 0, 0, 0);
    // The position given is the canvas's centre, so (50, 50) makes it cover the target exactly and
    // the pixel coordinates stay the same.
    m_canvas->setPosition(Vec2(kSize * 0.5f, kSize * 0.5f));
    picture->visitNode(m_canvas);
    picture->end();
    Image& image = *picture->newImage();
    EXPECT_TRUE(colorNear(image, 30, 30, {0, 0, 255, 255})) << "aux drawn above main";
    // Four units out is where the inner dot has faded to nothing, while the outer dot, with a
    // radius of 8, still has colour, so the main surface shows through.
    EXPECT_TRUE(colorNear(image, 30 + 4, 30, {255, 0, 0, 255}, 16)) << "main around it";
}

TEST_F(DrawPenCanvasTest, MovesQueueTheirStampsUntilTheFrameDrawsThemInOneGo)
{
    // The light pen draws into both textures and the eraser cuts into the main one: a move binds
    // no framebuffer; the canvas's update (before the frame draws) sends each texture's stamps.
    LightPen* light = engine::make<LightPen>();
    light->setMainColor({0, 120, 255});
    light->setShadowColor({0, 120, 255});
    light->setCenterColor({255, 255, 255});
    light->setScale(0.5f);
    Eraser* eraser = engine::make<Eraser>();
    struct Case { const char* name; Brush* brush; bool usesAux; };
    const Case cases[] = {{"light pen", light, true}, {"eraser", eraser, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one canvas, so what the light pen drew is wiped before the eraser's
        // turn.
        m_canvas->clear(0, 0, 0, 0);
        // Paints the main surface white, so that the eraser has something to cut and its result
        // can be told from the background.
        m_canvas->setStartNode(engine::make<engine::ColorLayer>(engine::Rgba{255, 255, 255, 255}, kSize, kSize), Vec2());
        m_canvas->setBrush(c.brush);
        m_canvas->touchBeganAtPoint({20, 50});
        // Sends the touch-down's stamps first, so anything found queued after this was put there
        // by the two moves.
        m_canvas->getRenderTexture()->drawQueued();
        m_canvas->getAuxRenderTexture()->drawQueued();
        m_canvas->touchMovedAtPoint({20, 50}, {50, 50});
        m_canvas->touchMovedAtPoint({50, 50}, {80, 50});
        EXPECT_TRUE(m_canvas->getRenderTexture()->hasQueued());
        EXPECT_EQ(m_canvas->getAuxRenderTexture()->hasQueued(), c.usesAux);
        // Plays the part of the frame's update, which must empty both queues in one go.
        m_canvas->update(1.0f / 60);
        EXPECT_FALSE(m_canvas->getRenderTexture()->hasQueued());
        EXPECT_FALSE(m_canvas->getAuxRenderTexture()->hasQueued());
        // x 65 lies on the second move, from 50 to 80. The light pen is judged on the aux surface,
        // which was clear there, and the eraser on the main one, which was white.
        const Rgba shown = c.usesAux ? aux().getPixel(65, 50) : main().getPixel(65, 50);
        EXPECT_FALSE(shown == (c.usesAux ? kClear : Rgba{255, 255, 255, 255})) << "the moves were drawn";
        // Ends the stroke, so the next brush does not start with this one's last point still set.
        m_canvas->onTouchesEnded({}, nullptr);
    }
}
