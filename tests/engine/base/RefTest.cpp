// Ownership: the pool frees what nothing retains; setters retain the new and release the old.
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Counted() override { --*m_alive; }
    int* m_alive;
};

TEST(Ownership, PoolReleasesWhatNothingRetains)
{
    int alive = 0;
    Counted* kept = engine::make<Counted>(&alive);
    kept->retain();
    engine::make<Counted>(&alive);
    EXPECT_EQ(alive, 2);
    engine::FramePool::current().drain();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST(Ownership, AssignRetainedKeepsTheSameObjectAlive)
{
    int alive = 0;
    auto* a = new Counted(&alive);
    Counted* held = nullptr;
    engine::assignRetained(held, a);
    a->release();                    // only `held` owns it now
    engine::assignRetained(held, a); // same object: must not drop it
    EXPECT_EQ(alive, 1);
    engine::assignRetained(held, static_cast<Counted*>(nullptr));
    EXPECT_EQ(alive, 0);
}

TEST(Ownership, RefPtrRetainsForItsLifetime)
{
    int alive = 0;
    auto* a = new Counted(&alive);
    {
        engine::RefPtr<Counted> p(a);
        a->release();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

// The live-object counter follows every construction and every destruction, pool drains included.
TEST(Ownership, LiveObjectCounterReturnsToItsLevel)
{
    if (engine::Ref::liveObjects() < 0) GTEST_SKIP() << "live objects are counted in debug and sanitizer builds";
    long before = engine::Ref::liveObjects();
    int alive = 0;
    auto* kept = new Counted(&alive);
    engine::make<Counted>(&alive);
    EXPECT_EQ(engine::Ref::liveObjects(), before + 2);
    engine::FramePool::current().drain();
    EXPECT_EQ(engine::Ref::liveObjects(), before + 1);
    kept->release();
    EXPECT_EQ(engine::Ref::liveObjects(), before);
}

} // namespace
