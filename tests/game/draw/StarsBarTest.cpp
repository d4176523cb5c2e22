// The star cluster: its size and three stars from the common atlas, or none without it.
#include "tests/game/draw/StudioFixture.h"

#include "engine/render/SpriteFrameCache.h"
#include "game/draw/StarsBar.h"

using namespace clinic::studio;

using engine::Size;
using engine::Vec2;
using clinic::studio::StarsBar;

// Builds the bar with and without the common atlas loaded, checking that its 320 × 80 size stays
// the same while its three stars depend on the frames.
TEST_F(StudioFixture, StarsBarPlacesThreeStars)
{
    ASSERT_TRUE(engine::SpriteFrameCache::instance()->addSpriteFramesWithFile("DrawResources/ui/common.plist"));
    StarsBar* bar = engine::make<StarsBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(320, 80));
    EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Fatal on a mismatch, because the loop below indexes children 0 to 2.
    ASSERT_EQ(bar->getChildrenCount(), 3u);
    const Vec2 places[] = {{70, 35}, {143, 52}, {240, 27}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bar->getChildren()[i]->getPosition(), places[i]) << "star " << i + 1;
        EXPECT_GT(bar->getChildren()[i]->getContentSize().width, 0) << "star " << i + 1;
    }
}

TEST_F(StudioFixture, StarsBarWithoutItsAtlasIsEmpty)
{
    // Taken before the bar is made, so that lines logged during its construction are counted.
    std::vector<std::string>& log = captureLog();
    StarsBar* bar = engine::make<StarsBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getChildrenCount(), 0u);
    EXPECT_EQ(bar->getContentSize(), Size(320, 80));
    // A lower bound: further log lines do not fail the test.
    EXPECT_GE(log.size(), 3u) << "each missing frame is logged";
}
