// The texture cache: one texture per full path, what "unused" means, and sizes in design units.
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

namespace {

// Puts two small opaque pictures in a temporary search directory, so tests can ask for the same
// file both by bare name and by full path.
class TextureCaching : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        if (IsSkipped()) return;
        m_dir = tempDir();
        for (const char* name : {"a.png", "b.png"})
            rendertest::makeImage(30, 18, [](int, int) { return engine::Rgba{9, 9, 9, 255}; })
                ->saveToFile(m_dir + name, true);
        engine::FilePaths::instance()->addSearchPath(m_dir, true);
    }
    void TearDown() override
    {
        // Takes the temporary directory out of the shared search paths before the next test.
        engine::FilePaths::instance()->reset();
        GLFixture::TearDown();
    }
    std::string m_dir;
};

TEST_F(TextureCaching, OneTexturePerFullPath)
{
    auto* cache = engine::TextureCache::instance();
    engine::Texture* byName = cache->addImage("a.png");
    ASSERT_TRUE(byName);
    // The bare name and the full path must lead to one cache entry, which the count of 1 below
    // confirms.
    EXPECT_EQ(cache->addImage(m_dir + "a.png"), byName);
    EXPECT_EQ(cache->getTextureForKey("a.png"), byName);
    EXPECT_EQ(cache->getTextureForKey(m_dir + "a.png"), byName);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(byName->getFilePath(), m_dir + "a.png");
    // Files are drawn at 2 pixels per unit.
    EXPECT_EQ(byName->getContentSizeInPixels(), engine::Size(30, 18));
    EXPECT_EQ(byName->getContentSize(), engine::Size(15, 9));
    EXPECT_TRUE(byName->isOpaque());
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);   // not loaded by asking

    std::vector<std::string>& lines = captureLog();
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(TextureCaching, RemovesOnlyWhatNothingElseHolds)
{
    auto* cache = engine::TextureCache::instance();
    // Holds the sprite, and through it the texture of a.png, across the drain. Nothing but the
    // cache holds b.png after it.
    engine::RefPtr<engine::Sprite> sprite(engine::make<engine::Sprite>("a.png"));
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(cache->addImage("b.png"));
    engine::FramePool::current().drain();

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("a.png"), sprite->getTexture());
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);

    // Dropped by the cache, the sprite's texture lives on; a new load makes another one.
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
    // The one remaining reference is the sprite's: the cache has given up its own.
    EXPECT_EQ(sprite->getTexture()->getReferenceCount(), 1u);
    engine::Texture* again = cache->addImage("a.png");
    // The old texture is still alive, so the new one cannot have been given the same address and
    // comparing pointers is conclusive.
    EXPECT_NE(again, sprite->getTexture());

    // Removes this texture from the cache whether or not something else still refers to it.
    cache->removeTexture(again);
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

} // namespace
