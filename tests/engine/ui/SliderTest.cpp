// The slider: value from where the finger is, the thumb and progress following it, limits,
// which touches it takes, and that only touches (not setValue) send ValueChanged.
#include "engine/ui/Slider.h"

#include "support/SceneRunnerFixture.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <vector>

namespace {

using engine::ControlEvent;
using engine::Slider;
using engine::Sprite;
using engine::Vec2;

// A sprite without a picture, sized through its texture rectangle, so the geometry below rests on
// round numbers.
Sprite* box(float w, float h)
{
    Sprite* s = engine::make<Sprite>();
    s->setTextureRect(engine::Rect(0, 0, w, h));
    return s;
}

struct Values : engine::Ref {
    // Keeps the value as it was at the moment of the event, in order, so a test can check both how
    // many events came and what each one carried.
    void onValue(engine::Ref* sender, ControlEvent) { seen.push_back(static_cast<Slider*>(sender)->getValue()); }
    std::vector<float> seen;
};

class SliderTest : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        m_scene = runScene(engine::make<engine::Scene>());
        m_values = new Values();
    }
    void TearDown() override
    {
        // The sliders' handlers hold a bare pointer to m_values, so the base fixture is torn down
        // before that is released.
        SceneRunnerFixture::TearDown();
        m_values->release();
    }

    // A 200 × 20 track centred at (160, 240): x runs from 60 (minimum) to 260 (maximum).
    Slider* slider()
    {
        Slider* s = engine::make<Slider>(box(200, 20), box(200, 20), box(20, 30));
        s->setPosition(160, 240);
        // Halfway along the track puts the thumb at x 160, where most of the drags below begin.
        s->setValue(0.5f);
        s->addHandler(m_values, ControlEvent::ValueChanged,
                      [values = m_values](auto* sender, auto event) { values->onValue(sender, event); });
        m_scene->addChild(s);
        return s;
    }

    engine::Scene* m_scene = nullptr;
    Values* m_values = nullptr;
};

TEST_F(SliderTest, ValueFromTouches)
{
    struct Case {
        const char* name;
        Vec2 from, to;
        float min, max;
        float expected;
        // Whether the slider takes the touch. A touch it leaves alone must change no value and
        // send no event.
        bool claimed;
    } cases[] = {
        {"drag the thumb right", {160, 240}, {210, 240}, 0, 1, 0.75f, true},
        {"tap the left end", {60, 240}, {60, 240}, 0, 1, 0.0f, true},
        {"drag past the right end", {160, 240}, {400, 300}, 0, 1, 1.0f, true},
        {"thumb hanging over the left end", {52, 240}, {52, 240}, 0, 1, 0.0f, true},
        {"other range", {160, 240}, {110, 240}, 10, 20, 12.5f, true},
        {"above the track", {160, 260}, {210, 260}, 0, 1, 0.5f, false},
        {"left of the thumb's reach", {40, 240}, {210, 240}, 0, 1, 0.5f, false},
    };
    for (const Case& c : cases) {
        m_values->seen.clear();
        Slider* s = slider();
        s->setMinimumValue(c.min);
        s->setMaximumValue(c.max);
        // Set after both limits, because a value is clamped to the range. For 10 to 20 this gives
        // 15, with the thumb in the middle again.
        s->setValue((c.min + c.max) / 2);
        drag(c.from, c.to, 5);
        EXPECT_NEAR(s->getValue(), c.expected, 1e-4) << c.name;
        if (c.claimed) {
            // A hard stop, since calling back() on an empty vector in the next check would be
            // undefined.
            ASSERT_FALSE(m_values->seen.empty()) << c.name;
            EXPECT_NEAR(m_values->seen.back(), c.expected, 1e-4) << c.name;
        } else {
            EXPECT_TRUE(m_values->seen.empty()) << c.name;
        }
        // Otherwise this slider would stay at the same place and compete for the next row's
        // touches.
        s->removeFromParent();
    }
}

TEST_F(SliderTest, ThumbAndProgressFollowTheValue)
{
    Slider* s = slider();
    // The slider is as large as its track; the taller thumb does not add to it.
    EXPECT_EQ(s->getContentSize(), engine::Size(200, 20));
    // The thumb's position is in the slider's own space: value times 200 across, and half the
    // track's height up.
    EXPECT_EQ(s->getThumbSprite()->getPosition(), Vec2(100, 10));
    EXPECT_FLOAT_EQ(s->getProgressSprite()->getContentSize().width, 100);
    s->setValue(0.25f);
    EXPECT_EQ(s->getThumbSprite()->getPosition(), Vec2(50, 10));
    EXPECT_FLOAT_EQ(s->getProgressSprite()->getContentSize().width, 50);
    s->setValue(7);   // clamped
    EXPECT_FLOAT_EQ(s->getValue(), 1);
    EXPECT_EQ(s->getThumbSprite()->getPosition(), Vec2(200, 10));
    EXPECT_TRUE(m_values->seen.empty()) << "setValue must not notify";
}

TEST_F(SliderTest, OnlyChangesAreSentAndDisabledSlidersStayPut)
{
    Slider* s = slider();
    press({160, 240});   // on the thumb: no change
    move({160, 240});
    move({185, 240});
    release({185, 240});
    // Four touch calls, one event: (185 - 60) / 200 = 0.625. The press, the move on the spot and
    // the release change nothing and so send nothing.
    EXPECT_EQ(m_values->seen, (std::vector<float>{0.625f}));

    m_values->seen.clear();
    s->setEnabled(false);
    // This drag would bring an enabled slider to 0.
    drag({160, 240}, {60, 240});
    EXPECT_FLOAT_EQ(s->getValue(), 0.625f);
    EXPECT_TRUE(m_values->seen.empty());
}

TEST_F(SliderTest, SettableTouchPriority)
{
    struct Swallower : engine::TouchHandler {
        bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    } popLayer;
    runner()->getTouchDispatcher()->addTouchHandler(&popLayer, -128, true);
    Slider* s = slider();
    drag({160, 240}, {210, 240});
    EXPECT_FLOAT_EQ(s->getValue(), 0.5f);   // the swallowing layer at −128 comes first
    // Lower numbers are asked first, so -129 gets ahead of the layer. The slider is already in the
    // scene, so the change has to reach its existing registration.
    s->setTouchPriority(-129);
    drag({160, 240}, {210, 240});
    EXPECT_FLOAT_EQ(s->getValue(), 0.75f);
    // The dispatcher holds the address of a local object, which must be withdrawn before it goes
    // out of scope.
    runner()->getTouchDispatcher()->removeDelegate(&popLayer);
}

} // namespace
