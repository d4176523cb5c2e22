// The engine clock: the system clock by default, pinned or replaced by hosts and tests.
#include "engine/platform/TimeSource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace {

struct TimeSourceTest : testing::Test {
    void TearDown() override { engine::setTimeSource({}); }
};

TEST_F(TimeSourceTest, DefaultsToTheSystemClock)
{
    double now = engine::currentTimeSeconds();
    EXPECT_NEAR(now, double(time(nullptr)), 2.0);
}

TEST_F(TimeSourceTest, HostsPinOrReplaceTheClock)
{
    engine::setFixedTime(1234.5);
    EXPECT_EQ(engine::currentTimeSeconds(), 1234.5);
    EXPECT_EQ(engine::currentTimeSeconds(), 1234.5);

    double ticks = 0;
    engine::setTimeSource([&ticks] { return ticks += 0.25; });
    EXPECT_EQ(engine::currentTimeSeconds(), 0.25);
    EXPECT_EQ(engine::currentTimeSeconds(), 0.5);

    engine::setTimeSource({});
    EXPECT_NEAR(engine::currentTimeSeconds(), double(time(nullptr)), 2.0);
}

// A source replaced on one thread while another reads must not be destroyed mid-call.
TEST_F(TimeSourceTest, ReplacingTheSourceWhileAnotherThreadReads)
{
    std::atomic<bool> stop {false};
    std::thread reader([&] {
        while (!stop) {
            double t = engine::currentTimeSeconds();
            ASSERT_TRUE(t == 1 || t == 2 || t > 1e9) << t;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        engine::setTimeSource([value = std::vector<double>(8, 1 + i % 2)] { return value[3]; });
        if (i % 100 == 0) engine::setTimeSource({});
    }
    stop = true;
    reader.join();
}

} // namespace
