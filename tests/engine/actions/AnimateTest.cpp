// Frame animation: which frame the target is shown at which time, loops, and the end.
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Call.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"

#include "support/ActionStage.h"

namespace {

using engine::RefPtr;

// Feeds numbered frames to a sprite that only records them, so that what was shown and when can be
// compared as a list of ints. An animation passes each frame back to the sprite as a plain Ref,
// and the sprite casts it to Frame to read its id, so only Frame objects may go into these
// animations. The timing test walks one animation through uneven frame times to its end, and the
// ownership test counts references to show who holds a frame.
struct Frame : engine::Ref {
    static Frame* create(int id)
    {
        auto* f = new Frame();
        f->id = id;
        f->autorelease();
        return f;
    }
    int id = 0;
};

// Logs each frame it is shown.
class FrameSprite : public engine::Node {
public:
    static FrameSprite* create(std::vector<int>* shown)
    {
        auto* s = new FrameSprite();
        s->m_shown = shown;
        s->autorelease();
        return s;
    }
    void setDisplayFrameFromAnimation(engine::Ref* frame) override { m_shown->push_back(static_cast<Frame*>(frame)->id); }

private:
    // Not owned: the vector must outlive the sprite, which writes to it through this pointer.
    std::vector<int>* m_shown = nullptr;
};

class Animating : public actiontest::ActionStage {};

TEST_F(Animating, ShowsEachFrameForItsDelayThenCallsBack)
{
    std::vector<int> shown;
    auto* sprite = FrameSprite::create(&shown);
    scene->addChild(sprite);
    auto* done = addRecorder("done");
    engine::Animation* animation = engine::Animation::create({Frame::create(1), Frame::create(2), Frame::create(3)}, 0.25f, 2);
    // Three frames of 0.25 s, played twice: 3 * 0.25 * 2 = 1.5 s.
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);
    sprite->runAction(engine::Sequence::create(
        {engine::Animate::create(animation), engine::Call::create(
            [target = engine::RefPtr(done)] { target->called(); })}));

    struct Step {
        float dt;
        std::vector<int> shownSoFar;
    };
    // The i-th frame slot starts at i * 0.25 s. At 0.816 s slot 3 is reached, which is frame 1 of
    // the second loop, so frame 3 of the first loop is never logged; at 1.316 s slot 5 shows frame
    // 3 and skips frame 2.
    const Step steps[] = {
        {0.016f, {1}},
        {0.1f, {1}},
        {0.2f, {1, 2}},          // 0.316 s
        {0.5f, {1, 2, 1}},    // 0.816 s: a frame skipped by a long frame is not shown
        {0.5f, {1, 2, 1, 3}}, // 1.316 s
        {1.0f, {1, 2, 1, 3}}, // the end: the last frame stays
    };
    float time = 0;
    for (const Step& s : steps) {
        frame(s.dt);
        time += s.dt;
        // The list is cumulative, so a frame shown twice in a row would fail here as well as a
        // wrong one.
        EXPECT_EQ(shown, s.shownSoFar) << "after " << time << " s";
    }
    EXPECT_EQ(log, (std::vector<std::string>{"done:called"}));
}

TEST_F(Animating, AnimationOwnsItsFrames)
{
    RefPtr<Frame> frame = Frame::create(1);
    // The drain drops the reference the pool held from create(), leaving only the local RefPtr, so
    // the counts below start from 1.
    engine::AutoreleasePool::current().drain();
    {
        RefPtr<engine::Animation> animation = engine::Animation::create();
        animation->addFrame(frame.get());
        animation->addFrame(nullptr);
        EXPECT_EQ(animation->getFrames().size(), 1u);
        // One reference is the local RefPtr's, the other the animation's; the null frame was not
        // added.
        EXPECT_EQ(frame->getReferenceCount(), 2u);
    }
    // Drained again so that no pool reference keeps the animation, and with it the frame, alive
    // when the count is read.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(frame->getReferenceCount(), 1u);
    EXPECT_EQ(engine::Animate::create(nullptr), nullptr);
}

} // namespace
