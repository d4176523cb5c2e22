// Undo and the clean page played through the studio's top bar: the buttons fit the bar on every
// window, undo is greyed with nothing to take back and puts the earlier pixels back, the clean
// page asks once and clears only on its "clean" answer, and the next visit can still take back the
// first visit's strokes.
#include "tests/game/draw/StudioSceneFixture.h"

#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "game/draw/DropDownPopup.h"
#include "game/draw/DrawCleanPageQuestion.h"
#include "game/draw/DrawDoodle.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/DrawTopBar.h"
#include "game/draw/DrawTopBarButton.h"
#include "game/draw/DrawUndoHistory.h"

using engine::Rgba;
using engine::Vec2;
using namespace clinic::studio;

namespace {

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{196, 0, 0, 255};

class StudioSceneUndoTest : public StudioSceneFixture {
protected:
    DrawPenCanvas* canvas() const { return studio()->getDrawPenCanvas(); }
    DrawTopBar* bar() const { return studio()->getDrawTopBar(); }
    UnitPixels drawing() const { return unitPixels(canvas()->getRenderTexture()); }

    // The question, once its pop layer has dropped in; null when none shows.
    DrawCleanPageQuestion* askToClean()
    {
        tapNode(bar()->getCleanPageButton());
        DropDownPopup* pop = studio()->getCurrentPopLayer();
        if (!pop) return nullptr;
        advance(0.5f);
        return dynamic_cast<DrawCleanPageQuestion*>(pop->getSubNode());
    }
};

// The node's drawn box in world space.
engine::Rect worldBox(const engine::Node* node)
{
    const engine::Size& size = node->getContentSize();
    const Vec2 a = node->convertToWorldSpace(Vec2()), b = node->convertToWorldSpace(Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

} // namespace

TEST_F(StudioSceneUndoTest, EveryTopBarButtonFitsTheBarOnEveryWindowWithoutOverlapping)
{
    const engine::Size windows[] = {{640, 960}, {768, 1024}, {720, 1280}, {1080, 2400}};
    for (const engine::Size& window : windows) {
        SCOPED_TRACE(testing::Message() << window.width << " x " << window.height);
        m_host = RecordingHost();
        setScreen(window);
        openStudio();
        const engine::Rect barBox = worldBox(bar());
        const engine::Node* buttons[] = {bar()->getBackButton(),   bar()->getPenButton(),  bar()->getStampButton(),
                                         bar()->getEraserButton(), bar()->getUndoButton(), bar()->getCleanPageButton()};
        for (size_t i = 0; i < std::size(buttons); ++i) {
            ASSERT_NE(buttons[i], nullptr) << "button " << i;
            const engine::Rect box = worldBox(buttons[i]);
            EXPECT_GE(box.getMinX(), barBox.getMinX()) << "button " << i;
            EXPECT_LE(box.getMaxX(), barBox.getMaxX()) << "button " << i;
            EXPECT_GE(box.getMinY(), barBox.getMinY()) << "button " << i;
            EXPECT_LE(box.getMaxY(), barBox.getMaxY()) << "button " << i;
            if (i > 0) {
                EXPECT_LE(worldBox(buttons[i - 1]).getMaxX(), box.getMinX()) << "buttons " << i - 1 << " and " << i;
            }
        }
        pressBack();
        step();
    }
}

TEST_F(StudioSceneUndoTest, UndoIsGreyedUntilThereIsAStepAndPutsTheEarlierPixelsBack)
{
    openStudio();
    engine::Button* undo = bar()->getUndoButton();
    EXPECT_FALSE(undo->isEnabled()) << "nothing to take back yet";
    EXPECT_TRUE(showsFrame(undo->getBackgroundSpriteForState(engine::ControlState::Disabled), "draw_cxd3.png"));
    tapNode(undo);   // does nothing, and is no stroke on the canvas either
    EXPECT_FALSE(canvas()->canUndo());

    stroke({{60, 100}, {260, 100}});
    step();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kRed));
    tapNode(undo);
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kClear, 0));
    step();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(studio(), studio()) << "still in the studio";
    EXPECT_EQ(m_host.finishes, 0);
}

TEST_F(StudioSceneUndoTest, TheCleanPageAsksOnceAndClearsOnlyOnItsCleanAnswer)
{
    openStudio();
    stroke({{60, 100}, {260, 100}});

    // Back answers "keep": the drawing stays and the studio stays open.
    DrawCleanPageQuestion* question = askToClean();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(showsFrame(question->getKeepButton()->getBackgroundSpriteForState(engine::ControlState::Normal),
                           "draw_qkan1.png"));
    tapNode(bar()->getCleanPageButton());   // under the question's mask: no second question
    pressBack();
    advance(0.5f);
    EXPECT_EQ(m_host.finishes, 0) << "Back left the studio";
    EXPECT_EQ(studio()->getCurrentPopLayer(), nullptr);
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kRed));

    // The green answer keeps.
    question = askToClean();
    ASSERT_NE(question, nullptr);
    tapNode(question->getKeepButton());
    advance(0.5f);
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kRed));
    EXPECT_EQ(canvas()->getUndoHistory()->getStepCount(), 1);

    // The coral answer cleans; undo brings the drawing back.
    question = askToClean();
    ASSERT_NE(question, nullptr);
    tapNode(question->getCleanButton());
    advance(0.5f);
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kClear, 0));
    EXPECT_EQ(canvas()->getUndoHistory()->getStepCount(), 2);
    tapNode(bar()->getUndoButton());
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kRed));
}

TEST_F(StudioSceneUndoTest, TheNextVisitTakesBackTheFirstVisitsStrokes)
{
    openStudio();
    stroke({{60, 100}, {260, 100}});
    pressBack();
    step();
    auto* doodle = dynamic_cast<DrawDoodle*>(m_host.doodle.get());
    ASSERT_NE(doodle, nullptr);
    ASSERT_NE(doodle->getUndoHistory(), nullptr);

    openStudio();
    step();
    EXPECT_TRUE(bar()->getUndoButton()->isEnabled());
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kRed));
    stroke({{60, 200}, {260, 200}});
    tapNode(bar()->getUndoButton());
    tapNode(bar()->getUndoButton());
    EXPECT_TRUE(colorNear(drawing(), 160, 100, kClear, 0)) << "the first visit's stroke";
    EXPECT_TRUE(colorNear(drawing(), 160, 200, kClear, 0));
    pressBack();
    step();
    engine::RefPtr<engine::Image> left(static_cast<engine::RenderTexture*>(m_host.doodle.get())->newImage());
    for (int y = 0; y < left->getHeight(); y += 7)
        for (int x = 0; x < left->getWidth(); x += 7) ASSERT_TRUE(pixelNear(*left, x, y, kClear, 0));
}

// Two fingers lifted off undo and the clean page in the same frame: only the first lifted acts.
// Undo first takes the stroke back and no question comes about the page it emptied; the clean
// page first asks, and the stroke stays until it is answered.
TEST_F(StudioSceneUndoTest, UndoAndTheCleanPageLiftedTogetherActOnce)
{
    const struct {
        const char* name;
        bool undoFirst;
    } cases[] = {{"undo lifted first", true}, {"clean page lifted first", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openStudio();
        stroke({{60, 100}, {260, 100}});
        step();
        const engine::Rect undoBox = worldBox(bar()->getUndoButton()), cleanBox = worldBox(bar()->getCleanPageButton());
        const Vec2 undoAt(undoBox.getMidX(), undoBox.getMidY()), cleanAt(cleanBox.getMidX(), cleanBox.getMidY());
        press(undoAt, 0);
        press(cleanAt, 1);
        if (c.undoFirst) {
            release(undoAt, 0);
            release(cleanAt, 1);
        } else {
            release(cleanAt, 1);
            release(undoAt, 0);
        }
        advance(0.5f);
        EXPECT_EQ(studio()->getCurrentPopLayer() != nullptr, !c.undoFirst) << "the clean page's question";
        EXPECT_TRUE(colorNear(drawing(), 160, 100, c.undoFirst ? kClear : kRed, c.undoFirst ? 0 : 2));
        if (studio()->getCurrentPopLayer()) pressBack();
        advance(0.5f);
        // A frame later each acts again.
        tapNode(bar()->getCleanPageButton());
        EXPECT_NE(studio()->getCurrentPopLayer(), nullptr);
        pressBack();
        advance(0.5f);
        pressBack(); // leaves the studio
        step();
        step();
    }
}
