// Pictures loading ahead: a texture is handed out with its size before its pixels are decoded,
// shows exactly what a texture loaded at once shows, goes up in slices, and fails as a damaged file
// should; a lost context while it decodes does not lose it.
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

class LoadingAhead : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        if (IsSkipped()) return;
        m_dir = tempDir();
        // Large and mostly transparent, so that the texture's coverage trims it; and opaque.
        rendertest::makeImage(400, 300, [](int x, int y) {
            return x > 150 && x < 250 && y > 100 && y < 200 ? engine::Rgba{200, 40, 90, 180} : engine::Rgba{0, 0, 0, 0};
        })->saveToFile(m_dir + "spot.png", true);
        rendertest::makeImage(40, 30, [](int x, int) { return engine::Rgba{uint8_t(x * 6), 80, 20, 255}; })
            ->saveToFile(m_dir + "ramp.png", true);
        engine::FilePaths::instance()->addSearchPath(m_dir, true);
    }
    void TearDown() override
    {
        engine::TextureCache::instance()->setLoadsAhead(false);
        engine::FilePaths::instance()->reset();
        GLFixture::TearDown();
    }

    // What a sprite of `file` at the centre of a 200 × 150 render texture draws into it.
    engine::RefPtr<engine::Image> drawn(const std::string& file)
    {
        engine::RenderTexture* rt = engine::make<engine::RenderTexture>(200, 150);
        engine::Sprite* sprite = engine::make<engine::Sprite>(file);
        EXPECT_TRUE(sprite);
        if (!sprite) return {};
        sprite->setPosition(100, 75);
        rt->beginWithClear(0, 0, 0, 0);
        rt->visitNode(sprite);
        rt->end();
        return engine::RefPtr<engine::Image>(rt->newImage());
    }

    std::string m_dir;
};

TEST_F(LoadingAhead, ATextureKnowsItsSizeAtOnceAndDrawsWhatOneLoadedAtOnceDraws)
{
    auto* cache = engine::TextureCache::instance();
    std::vector<engine::RefPtr<engine::Image>> atOnce;
    for (const char* file : {"spot.png", "ramp.png"}) atOnce.push_back(drawn(file));
    cache->removeAllTextures();

    cache->setLoadsAhead(true);
    engine::Texture* spot = cache->addImage("spot.png");
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->getContentSize(), engine::Size(200, 150)) << "the size comes from the header";
    EXPECT_TRUE(spot->isLoading());
    int i = 0;
    for (const char* file : {"spot.png", "ramp.png"}) {
        engine::RefPtr<engine::Image> ahead = drawn(file);
        ASSERT_TRUE(ahead && atOnce[size_t(i)]);
        ASSERT_EQ(ahead->getDataSize(), atOnce[size_t(i)]->getDataSize());
        EXPECT_EQ(0, memcmp(ahead->getData(), atOnce[size_t(i)]->getData(), ahead->getDataSize())) << file;
        ++i;
    }
    EXPECT_FALSE(spot->isLoading());
    EXPECT_TRUE(spot->getCoverage()) << "the worker worked out where the picture shows";
    EXPECT_TRUE(cache->getTextureForKey("ramp.png")->isOpaque());
}

TEST_F(LoadingAhead, DecodedPicturesGoUpInSlicesWithoutWaiting)
{
    auto* cache = engine::TextureCache::instance();
    cache->setLoadsAhead(true);
    engine::Texture* spot = cache->addImage("spot.png");
    engine::Texture* ramp = cache->addImage("ramp.png");
    ASSERT_TRUE(spot && ramp);
    // A budget of one byte still uploads one row a call; nothing decoded uploads nothing; a
    // picture is loading until its last row is up.
    // (The workers get a minute: a loaded machine can be slow, and this is no timing.)
    size_t total = 0;
    int spotRows = 0;
    for (int polls = 0; (spot->isLoading() || ramp->isLoading()) && polls < 60000; ++polls) {
        const size_t bytes = cache->uploadDecoded(1);
        EXPECT_TRUE(bytes == 0 || bytes == 400u * 4 || bytes == 40u * 4) << bytes;
        if (bytes == 400u * 4 && ++spotRows < 300) {
            EXPECT_TRUE(spot->isLoading()) << "row " << spotRows;
        }
        total += bytes;
        if (bytes == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(spot->isLoading());
    EXPECT_FALSE(ramp->isLoading());
    EXPECT_EQ(spotRows, 300);
    EXPECT_EQ(total, 400u * 300 * 4 + 40u * 30 * 4);
    EXPECT_EQ(cache->uploadDecoded(1u << 30), 0u);
}

// A picture half up when something draws it, or when the context goes, is drawn whole: the rest
// of its rows go up first, in the context that draws it.
TEST_F(LoadingAhead, APictureHalfUpIsFinishedBeforeItIsDrawnInTheContextThatDrawsIt)
{
    auto* cache = engine::TextureCache::instance();
    engine::RefPtr<engine::Image> atOnce = drawn("spot.png");
    engine::RefPtr<engine::Image> rampAtOnce = drawn("ramp.png");
    ASSERT_TRUE(atOnce && rampAtOnce);
    for (const bool loseContext : {false, true}) {
        SCOPED_TRACE(loseContext ? "context lost half-way" : "drawn half-way");
        cache->removeAllTextures();
        cache->setLoadsAhead(false);
        ASSERT_TRUE(cache->addImage("ramp.png")); // loaded at once: it reloads first after a loss
        cache->setLoadsAhead(true);
        engine::Texture* spot = cache->addImage("spot.png");
        ASSERT_TRUE(spot);
        for (int polls = 0; !spot->isDecoded() && polls < 60000; ++polls)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(spot->isDecoded());
        EXPECT_EQ(spot->uploadSlice(400 * 4 * 120), 400u * 4 * 120);
        EXPECT_EQ(spot->uploadSlice(400 * 4 * 10 + 7), 400u * 4 * 10) << "whole rows";
        EXPECT_TRUE(spot->isLoading());
        const uint64_t version = spot->getContentVersion();
        if (loseContext) loseAndRecoverContext();
        for (auto [file, expected] : {std::pair{"spot.png", atOnce}, std::pair{"ramp.png", rampAtOnce}}) {
            engine::RefPtr<engine::Image> image = drawn(file);
            ASSERT_TRUE(image);
            ASSERT_EQ(image->getDataSize(), expected->getDataSize());
            EXPECT_EQ(0, memcmp(image->getData(), expected->getData(), image->getDataSize())) << file;
        }
        EXPECT_FALSE(spot->isLoading());
        EXPECT_NE(spot->getContentVersion(), version) << "the content changes once it is whole";
        EXPECT_TRUE(spot->getCoverage());
        EXPECT_FALSE(spot->isOpaque());
        EXPECT_TRUE(cache->getTextureForKey("ramp.png")->isOpaque());
    }
}

TEST_F(LoadingAhead, AFileBadFromItsHeaderIsRefusedAtOnceOneBadLaterShowsNothingAndIsNamed)
{
    {
        std::ofstream(m_dir + "junk.png") << "this is not what the name says\n";
        // A sound PNG header of 64 × 64, then nothing.
        std::ifstream in(m_dir + "ramp.png", std::ios::binary);
        std::vector<char> head(33);
        in.read(head.data(), 33);
        head[16 + 3] = 64;
        head[20 + 3] = 64;
        std::ofstream(m_dir + "cut.png", std::ios::binary).write(head.data(), 33);
    }
    auto* cache = engine::TextureCache::instance();
    cache->setLoadsAhead(true);
    EXPECT_FALSE(cache->addImage("junk.png"));
    engine::Texture* cut = cache->addImage("cut.png");
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->finishLoading());
    EXPECT_EQ(cut->getPixelsWide(), 64);
    EXPECT_NE(cut->getName(), 0u) << "a transparent texture of its size stands in";
    const auto unreadable = engine::FilePaths::instance()->getUnreadableFiles();
    EXPECT_NE(std::find(unreadable.begin(), unreadable.end(), m_dir + "cut.png"), unreadable.end());
}

TEST_F(LoadingAhead, AContextLostWhileAPictureDecodesGetsItInTheNewOne)
{
    auto* cache = engine::TextureCache::instance();
    cache->setLoadsAhead(true);
    engine::Texture* ramp = cache->addImage("ramp.png");
    ASSERT_TRUE(ramp && ramp->isLoading());
    loseAndRecoverContext();
    EXPECT_FALSE(ramp->isLoading());
    engine::RefPtr<engine::Image> image = drawn("ramp.png");
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixelNear(*image, 100, 75, {uint8_t(20 * 6), 80, 20, 255}, 8));
}

TEST_F(LoadingAhead, PicturesDroppedBeforeTheyWereDecodedHoldNothingOnceLoadingIsFinished)
{
    if (engine::Ref::liveObjects() < 0) GTEST_SKIP() << "live objects are counted in debug and sanitizer builds";
    auto* cache = engine::TextureCache::instance();
    cache->setLoadsAhead(true);
    const auto level = [&] {
        cache->finishLoading();
        engine::FramePool::current().drain();
        return engine::Ref::liveObjects() - long(cache->getTextureCount());
    };
    const long before = level();
    // Scenes built and left before their pictures came: each picture queued, then dropped.
    for (int round = 0; round < 30; ++round) {
        for (const char* file : {"spot.png", "ramp.png"}) cache->addImage(file);
        engine::FramePool::current().drain();
        cache->removeUnusedTextures();
    }
    EXPECT_EQ(level(), before) << "a queued or decoding picture still holds its pixels";
}

} // namespace
