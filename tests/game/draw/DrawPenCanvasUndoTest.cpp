// Undo and the clean page on the pen canvas: the pixels after an undo are the pixels from before
// the step, for every kind of step, several steps back, past the history's depth, with two fingers,
// and with the history carried to a new canvas; each at one pixel a unit and at the densities of a
// 640 × 960 and a 1080 × 1920 window, where a step keeps only the pixels it covered.
#include "tests/game/draw/StudioFixture.h"

#include "engine/render/SpriteFrameCache.h"
#include "game/draw/Brush.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/DrawUndoHistory.h"

#include <cstdlib>
#include <functional>
#include <sstream>

using engine::Rgb;
using engine::Vec2;
using namespace clinic::studio;

namespace {

constexpr int kSize = 100;

// A read-back of a texture, kept (the engine's image belongs to the frame pool).
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> data;
};

Pixels read(engine::RenderTexture* texture)
{
    engine::Image* image = texture->newImage();
    Pixels p{image->getWidth(), image->getHeight(), {}};
    p.data.assign(image->getData(), image->getData() + image->getDataSize());
    return p;
}

// Every pixel within `tolerance` per channel; the failure names the first that is not, and how many.
::testing::AssertionResult samePixels(const Pixels& actual, const Pixels& expected, int tolerance = 0)
{
    if (actual.width != expected.width || actual.height != expected.height || actual.data.size() != expected.data.size())
        return ::testing::AssertionFailure() << "sizes differ";
    int differing = 0;
    std::ostringstream first;
    for (size_t i = 0; i < actual.data.size(); i += 4) {
        bool same = true;
        for (size_t c = 0; c < 4; ++c) same = same && std::abs(int(actual.data[i + c]) - int(expected.data[i + c])) <= tolerance;
        if (same) continue;
        if (differing++ == 0) {
            const int pixel = int(i / 4);
            first << "first at (" << pixel % actual.width << ", " << actual.height - 1 - pixel / actual.width
                  << ") from the bottom left: rgba(" << int(actual.data[i]) << ", " << int(actual.data[i + 1]) << ", "
                  << int(actual.data[i + 2]) << ", " << int(actual.data[i + 3]) << "), expected rgba("
                  << int(expected.data[i]) << ", " << int(expected.data[i + 1]) << ", " << int(expected.data[i + 2])
                  << ", " << int(expected.data[i + 3]) << ")";
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ; " << first.str();
}

bool anyInk(const Pixels& p)
{
    for (size_t i = 3; i < p.data.size(); i += 4)
        if (p.data[i]) return true;
    return false;
}

NormalPen* normalPen(Rgb color)
{
    NormalPen* pen = engine::make<NormalPen>();
    pen->setColor(color);
    return pen;
}

class DrawPenCanvasUndoTest : public StudioFixture, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        StudioFixture::SetUp();
        if (IsSkipped()) return;
        m_canvas = makeCanvas();
    }
    void TearDown() override
    {
        for (DrawPenCanvas* canvas : m_made) {
            touches()->removeDelegate(static_cast<engine::MultiTouchHandler*>(canvas));
            canvas->release();
        }
        m_made.clear();
        StudioFixture::TearDown();
    }

    DrawPenCanvas* makeCanvas(int width = kSize, int height = kSize)
    {
        DrawPenCanvas* canvas = engine::make<DrawPenCanvas>(float(width), float(height), GetParam());
        EXPECT_NE(canvas, nullptr);
        canvas->retain();
        m_made.push_back(canvas);
        return canvas;
    }

    Pixels main(DrawPenCanvas* canvas = nullptr) { return read((canvas ? canvas : m_canvas)->getRenderTexture()); }

    // A stroke through `points` as the bench and the touch handlers make it, lifted at the end.
    static void stroke(DrawPenCanvas* canvas, std::initializer_list<Vec2> points)
    {
        auto it = points.begin();
        canvas->touchBeganAtPoint(*it);
        for (++it; it != points.end(); ++it) canvas->touchMovedAtPoint(canvas->getLastPoint(), *it);
        canvas->onTouchesEnded({}, nullptr);
    }
    void stroke(std::initializer_list<Vec2> points) { stroke(m_canvas, points); }

    DrawPenCanvas* m_canvas = nullptr;
    std::vector<DrawPenCanvas*> m_made;   // retained here
};

} // namespace

TEST_P(DrawPenCanvasUndoTest, UndoBringsBackThePixelsFromBeforeEachKindOfStep)
{
    engine::SpriteFrameCache::instance()->addSpriteFrame(solidFrame(12, 12, {0, 160, 0, 255}), "stamp_1.png");
    struct Case {
        const char* name;
        std::function<Brush*()> brush;
    };
    const Case cases[] = {
        {"normal pen", [] { return normalPen({196, 0, 0}); }},
        {"light pen", [] {
             LightPen* pen = engine::make<LightPen>();
             pen->setMainColor({0, 120, 255});
             pen->setShadowColor({0, 120, 255});
             pen->setCenterColor({255, 255, 255});
             pen->setScale(0.5f);
             return pen;
         }},
        {"double-colour pen", [] {
             DoubleColorPen* pen = engine::make<DoubleColorPen>();
             pen->setOutsideColor({255, 252, 0});
             pen->setInsideColor({0, 120, 255});
             pen->setScale(0.5f);
             return pen;
         }},
        {"chalk", [] {
             ChalkPen* pen = engine::make<ChalkPen>();
             pen->setColor({0, 111, 29});
             return pen;
         }},
        {"random-colour pen", [] { return engine::make<RandomColorPen>(); }},
        {"stamp", [] {
             Stamp* stamp = engine::make<Stamp>();
             stamp->setFileName("stamp_1.png");
             return stamp;
         }},
        {"eraser", [] {
             Eraser* eraser = engine::make<Eraser>();
             eraser->setScale(1);
             return eraser;
         }},
    };
    srand48(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Something underneath for the step to cover (or erase).
        m_canvas->setBrush(normalPen({40, 40, 40}));
        stroke({{10, 40}, {90, 60}});
        const Pixels before = main();
        m_canvas->setBrush(c.brush());
        stroke({{20, 20}, {50, 70}, {80, 30}});
        ASSERT_FALSE(samePixels(main(), before)) << "the step drew nothing";
        m_canvas->undo();
        EXPECT_TRUE(samePixels(main(), before));
        EXPECT_FALSE(anyInk(read(m_canvas->getAuxRenderTexture())));
        m_canvas->undo();
        EXPECT_FALSE(anyInk(main())) << "the stroke underneath is a step too";
    }
}

TEST_P(DrawPenCanvasUndoTest, StepsComeOffInTurnAndUndoWithNothingLeftDoesNothing)
{
    EXPECT_FALSE(m_canvas->canUndo());
    m_canvas->undo();
    const Pixels empty = main();
    EXPECT_FALSE(anyInk(empty));

    std::vector<Pixels> after;
    m_canvas->setBrush(normalPen({255, 0, 0}));
    stroke({{10, 10}, {90, 90}});
    after.push_back(main());
    m_canvas->setBrush(normalPen({0, 0, 255}));
    stroke({{10, 90}, {90, 10}});
    after.push_back(main());
    stroke({{50, 50}});   // a tap
    after.push_back(main());
    EXPECT_EQ(m_canvas->getUndoHistory()->getStepCount(), 3);

    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), after[1]));
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), after[0]));
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), empty));
    EXPECT_FALSE(m_canvas->canUndo());
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), empty));

    // Drawing on after undoing starts from what is shown.
    stroke({{30, 70}, {70, 70}});
    const Pixels redrawn = main();
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), empty));
    EXPECT_TRUE(anyInk(redrawn));
}

TEST_P(DrawPenCanvasUndoTest, TheStepsPastTheDepthStay)
{
    constexpr int kSteps = DrawUndoHistory::kMaxSegments + 2;
    std::vector<Pixels> after;
    for (int i = 0; i < kSteps; ++i) {
        m_canvas->setBrush(normalPen({Rgb{uint8_t(20 * i), 0, uint8_t(255 - 20 * i)}}));
        const float y = 5.0f + 7.5f * float(i);
        stroke({{10, y}, {90, y}});
        after.push_back(main());
    }
    EXPECT_EQ(m_canvas->getUndoHistory()->getStepCount(), DrawUndoHistory::kMaxSegments);
    for (int i = kSteps - 2; i >= kSteps - 1 - DrawUndoHistory::kMaxSegments; --i) {
        m_canvas->undo();
        EXPECT_TRUE(samePixels(main(), after[size_t(i)])) << "back to the state after step " << i + 1;
    }
    // The eleventh-newest step and the one before it are out of reach.
    EXPECT_FALSE(m_canvas->canUndo());
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), after[1]));
}

TEST_P(DrawPenCanvasUndoTest, TwoFingersAreTwoStepsInTheOrderTheyLifted)
{
    // Crossing pencil strokes: the one lifted last comes off first, and what stays is exactly the
    // other stroke alone.
    touches()->addMultiTouchHandler(m_canvas, 0);
    m_canvas->setBrush(normalPen({255, 0, 0}));
    press({10, 20}, 1);
    press({20, 90}, 2);
    move({50, 50}, 1);
    move({50, 50}, 2);
    move({90, 80}, 1);
    release({90, 80}, 1);   // finger 1 ends first
    move({90, 10}, 2);
    release({90, 10}, 2);
    EXPECT_EQ(m_canvas->getUndoHistory()->getStepCount(), 2);

    DrawPenCanvas* first = makeCanvas();
    first->setBrush(normalPen({255, 0, 0}));
    stroke(first, {{10, 20}, {50, 50}, {90, 80}});
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), main(first))) << "finger 2's stroke came off, finger 1's stays";
    m_canvas->undo();
    EXPECT_FALSE(anyInk(main()));
}

TEST_P(DrawPenCanvasUndoTest, UndoWhileAFingerDrawsKeepsItsStroke)
{
    // A two-colour pen, whose inner line waits in the finger's aux texture until it lifts.
    auto pen = [] {
        DoubleColorPen* p = engine::make<DoubleColorPen>();
        p->setOutsideColor({0, 0, 0});
        p->setInsideColor({255, 255, 255});
        p->setScale(0.5f);
        return p;
    };
    touches()->addMultiTouchHandler(m_canvas, 0);
    m_canvas->setBrush(pen());
    press({10, 80}, 2);            // the running stroke, begun first
    move({50, 80}, 2);
    press({10, 20}, 1);            // a stroke that ends while the other runs
    move({90, 20}, 1);
    release({90, 20}, 1);
    m_canvas->undo();              // the other hand on the undo button
    EXPECT_FALSE(m_canvas->canUndo());
    move({90, 80}, 2);
    release({90, 80}, 2);

    DrawPenCanvas* alone = makeCanvas();
    alone->setBrush(pen());
    stroke(alone, {{10, 80}, {50, 80}, {90, 80}});
    EXPECT_TRUE(samePixels(main(), main(alone)));
    m_canvas->undo();
    EXPECT_FALSE(anyInk(main()));
}

TEST_P(DrawPenCanvasUndoTest, ReplayedStrokesKeepTheirChance)
{
    // Two fingers at once; taking back the one lifted last replays the other: its chalk grain and
    // its random colours must come out as they were drawn. The strokes lie apart (one below
    // y = 50, one above), so the one that stays must be unchanged pixel for pixel.
    touches()->addMultiTouchHandler(m_canvas, 0);
    ChalkPen* chalk = engine::make<ChalkPen>();
    chalk->setColor({200, 0, 0});
    Brush* brushes[] = {chalk, engine::make<RandomColorPen>()};
    for (Brush* brush : brushes) {
        SCOPED_TRACE(brush->getBrushType());
        m_canvas->clear(0, 0, 0, 0);
        m_canvas->setBrush(brush);
        srand48(11);
        press({10, 20}, 1);
        press({10, 80}, 2);
        for (float x = 20; x <= 90; x += 10) {
            move({x, 20}, 1);
            move({x, 80}, 2);
        }
        release({90, 80}, 2);
        release({90, 20}, 1);
        Pixels upperOnly = main();
        const int w = upperOnly.width, h = upperOnly.height;
        for (int row = h - int(50 * GetParam()); row < h; ++row)   // rows top-down: these are y < 50
            std::fill(upperOnly.data.begin() + row * w * 4, upperOnly.data.begin() + (row + 1) * w * 4, 0);
        ASSERT_TRUE(anyInk(upperOnly));
        m_canvas->undo();
        EXPECT_TRUE(samePixels(main(), upperOnly));
    }
}

TEST_P(DrawPenCanvasUndoTest, ACleanPageIsAStepToo)
{
    m_canvas->setBrush(normalPen({0, 0, 255}));
    stroke({{10, 50}, {90, 50}});
    const Pixels drawn = main();
    m_canvas->cleanPage();
    EXPECT_FALSE(anyInk(main()));
    EXPECT_EQ(m_canvas->getUndoHistory()->getStepCount(), 2);
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), drawn));
    m_canvas->undo();
    EXPECT_FALSE(anyInk(main()));

    // A finger still down when the page is cleaned: its stroke ends first, as a step of its own.
    touches()->addMultiTouchHandler(m_canvas, 0);
    press({20, 20});
    move({80, 20});
    const Pixels stroked = main();
    m_canvas->cleanPage();
    move({80, 80});
    release({80, 80});
    EXPECT_FALSE(anyInk(main())) << "the finger's moves after the clean page draw nothing";
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), stroked));
}

TEST_P(DrawPenCanvasUndoTest, TheHistoryGoesOnInTheNextCanvasOfTheSameSize)
{
    m_canvas->setBrush(normalPen({255, 0, 0}));
    stroke({{10, 30}, {90, 30}});
    const Pixels first = main();
    stroke({{10, 70}, {90, 70}});

    // The next visit: a fresh canvas shows the last picture and continues the history.
    DrawPenCanvas* next = makeCanvas();
    next->setStartNode(m_canvas->getRenderTexture());
    m_canvas->getRenderTexture()->setPosition(
        {m_canvas->getContentSize().width * 0.5f, m_canvas->getContentSize().height * 0.5f});
    next->setUndoHistory(m_canvas->getUndoHistory());
    ASSERT_TRUE(next->canUndo());
    next->undo();
    EXPECT_TRUE(samePixels(main(next), first));

    // A canvas of another size (the window changed) starts a new history.
    DrawPenCanvas* other = makeCanvas(kSize, kSize + 20);
    other->setUndoHistory(next->getUndoHistory());
    EXPECT_FALSE(other->canUndo());
    other->setUndoHistory(nullptr);
    EXPECT_NE(other->getUndoHistory(), nullptr);
}

TEST_P(DrawPenCanvasUndoTest, TheCopyMadeBetweenStrokesIsUsedOnlyWhileItIsCurrent)
{
    m_canvas->setBrush(normalPen({255, 0, 0}));
    stroke({{10, 30}, {90, 30}});
    const Pixels one = main();
    m_canvas->prepareUndoCopy();   // the frame after the stroke
    stroke({{10, 70}, {90, 70}});
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), one));

    // A copy made before the canvas changed again must not be what undo puts back.
    m_canvas->prepareUndoCopy();
    engine::Sprite* picture = engine::make<engine::Sprite>(solidTexture(10, 10, {0, 0, 255, 255}));
    m_canvas->setStartNode(picture);
    const Pixels painted = main();
    stroke({{10, 90}, {90, 90}});
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), painted));
}

TEST_P(DrawPenCanvasUndoTest, TheHistorySurvivesALostContext)
{
    m_canvas->setBrush(normalPen({255, 0, 0}));
    stroke({{10, 30}, {90, 30}});
    const Pixels one = main();
    stroke({{10, 70}, {90, 70}});
    m_canvas->prepareUndoCopy();
    loseAndRecoverContext();
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), one));
    stroke({{50, 10}, {50, 90}});   // drawn from the copy made before the context went
    m_canvas->undo();
    EXPECT_TRUE(samePixels(main(), one));
}

TEST_P(DrawPenCanvasUndoTest, TenShortStepsKeepOnlyWhatTheyCoveredAndABlankPageNothing)
{
    // A studio-sized page: ten short strokes on it keep far less than ten pages of pixels, and
    // every one of them still comes off exactly.
    DrawPenCanvas* page = makeCanvas(320, 471);
    const size_t wholePage = size_t(page->getPixelsWide()) * size_t(page->getPixelsHigh()) * 4;
    page->cleanPage();
    EXPECT_EQ(page->getUndoHistory()->heldBytes(), 0u) << "a clean blank page kept a copy";
    page->undo();
    page->setBrush(normalPen({0, 90, 200}));
    std::vector<Pixels> after{main(page)};
    for (int i = 0; i < DrawUndoHistory::kMaxSegments; ++i) {
        const float y = 30.0f + 40.0f * float(i);
        stroke(page, {{100, y}, {140, y}});
        page->prepareUndoCopy();   // the frame after the stroke
        after.push_back(main(page));
    }
    // Each step covers about 56 × 16 units; the whole copy made ahead is the one page kept.
    EXPECT_LT(page->getUndoHistory()->heldBytes(), wholePage + wholePage / 4);
    for (int i = DrawUndoHistory::kMaxSegments - 1; i >= 0; --i) {
        page->undo();
        ASSERT_TRUE(samePixels(main(page), after[size_t(i)])) << "back to the state after step " << i;
    }
}

// One pixel a unit, and the window densities of 640 × 960 and 1080 × 1920.
INSTANTIATE_TEST_SUITE_P(Densities, DrawPenCanvasUndoTest, ::testing::Values(1.0f, 2.0f, 3.375f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param == 1.0f ? std::string("OnePixelAUnit")
                                    : info.param == 2.0f ? std::string("Density2")
                                                         : std::string("Density3375");
                         });
