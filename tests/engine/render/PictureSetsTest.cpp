// Picture sets by density: which set a name loads from, at which pixels per unit, and that a
// picture's size in design units is the same in both (pictures, atlas frames, labels).
#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/GLRecovery.h"
#include "engine/render/PictureSets.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using engine::PictureSets;
using engine::Size;

// A one-frame atlas of a w × h picture at (1, 1) in a (w + 2) × (h + 2) texture.
std::string atlasOf(int w, int h)
{
    const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>dot.png</key><dict><key>frame</key><string>{{1,1}," + size + "}</string>"
           "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceColorRect</key><string>{{0,0}," + size + "}</string>"
           "<key>sourceSize</key><string>" + size + "</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>dots.png</string></dict></dict></plist>\n";
}

class PictureSetChoice : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        if (IsSkipped()) return;
        // assets/ with its 4x twin beside it, as the build and the package lay them out; only.png
        // has no twin.
        const std::string root = tempDir();
        m_assets = root + "assets/";
        m_dense = root + "assets-4x/";
        std::filesystem::create_directories(m_assets);
        std::filesystem::create_directories(m_dense);
        auto grey = [](int, int) { return engine::Rgba{90, 90, 90, 255}; };
        rendertest::makeImage(30, 18, grey)->saveToFile(m_assets + "pic.png", true);
        rendertest::makeImage(60, 36, grey)->saveToFile(m_dense + "pic.png", true);
        rendertest::makeImage(10, 10, grey)->saveToFile(m_assets + "only.png", true);
        rendertest::makeImage(10, 8, grey)->saveToFile(m_assets + "dots.png", true);
        rendertest::makeImage(18, 14, grey)->saveToFile(m_dense + "dots.png", true);
        std::ofstream(m_assets + "dots.plist") << atlasOf(8, 6);
        std::ofstream(m_dense + "dots.plist") << atlasOf(16, 12);
        engine::FilePaths::instance()->setSearchPaths({m_assets});
    }
    void TearDown() override
    {
        PictureSets::shared().setChoice("");
        engine::SpriteFrameCache::instance()->removeSpriteFrames();
        engine::TextureCache::instance()->removeAllTextures();
        engine::FilePaths::instance()->reset();
        GLFixture::TearDown();
    }

    // The screen's density as a window of `width` pixels on the 320-unit design gives it.
    static void screenWide(float width)
    {
        engine::SceneRunner* runner = engine::SceneRunner::instance();
        runner->setFrameSize(Size(width, width * 1.5f));
        runner->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::NoBorder);
    }

    std::string m_assets, m_dense;
};

TEST_F(PictureSetChoice, TheScreensDensityPicksTheSetAndSizesStayInDesignUnits)
{
    struct Case {
        float windowWidth;
        const char* forced;
        int picturePixels;   // pic.png's width as loaded
    };
    const Case cases[] = {
        {320, "", 30},    // 1 pixel per unit
        {640, "", 30},    // 2
        {768, "", 30},    // 2.4: still the 2x set
        {800, "", 60},    // 2.5: the 4x set from here on
        {1080, "", 60},   // 3.375
        {1440, "", 60},   // 4.5
        {1440, "2x", 30}, // forced either way
        {640, "4x", 60},
    };
    auto* cache = engine::TextureCache::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.windowWidth << " pixels wide, set '" << c.forced << "'");
        PictureSets::shared().setChoice(c.forced);
        screenWide(c.windowWidth);
        EXPECT_FLOAT_EQ(PictureSets::shared().screenPixelsPerUnit(), c.windowWidth / 320);
        cache->removeAllTextures();
        engine::Texture* pic = cache->addImage("pic.png");
        ASSERT_TRUE(pic);
        EXPECT_EQ(pic->getPixelsWide(), c.picturePixels);
        EXPECT_EQ(pic->getContentSize(), Size(15, 9));
        EXPECT_EQ(PictureSets::shared().pixelsPerUnit(), c.picturePixels == 60 ? 4.0f : 2.0f);
        // A name the 4x set lacks comes from the 2x set at its own density.
        engine::Texture* only = cache->addImage("only.png");
        ASSERT_TRUE(only);
        EXPECT_EQ(only->getFilePath(), m_assets + "only.png");
        EXPECT_EQ(only->getContentSize(), Size(5, 5));
    }
    EXPECT_TRUE(engine::FilePaths::instance()->getMissingFiles().empty());
}

TEST_F(PictureSetChoice, NoFourTimesSetBesideTheSearchPathsMeansTheTwoTimesSet)
{
    std::filesystem::remove_all(m_dense);
    screenWide(1080);
    engine::Texture* pic = engine::TextureCache::instance()->addImage("pic.png");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->getPixelsWide(), 30);
    EXPECT_EQ(PictureSets::shared().pixelsPerUnit(), 2.0f);
}

TEST_F(PictureSetChoice, AtlasFramesAndTheirTexturesComeFromTheSameSet)
{
    auto* frames = engine::SpriteFrameCache::instance();
    for (float width : {640.0f, 1080.0f}) {
        SCOPED_TRACE(::testing::Message() << width << " pixels wide");
        screenWide(width);
        frames->removeSpriteFrames();
        engine::TextureCache::instance()->removeAllTextures();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("dots.plist"));
        engine::Sprite* dot = engine::make<engine::Sprite>(engine::FrameName{"dot.png"});
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->getContentSize(), Size(4, 3));
        EXPECT_EQ(dot->getTexture()->getPixelsWide(), width > 800 ? 18 : 10);
        // Dropped by the plist's name even after the screen changed density.
        screenWide(width > 800 ? 640 : 1080);
        frames->removeSpriteFramesFromFile("dots.plist");
        EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    }
}

TEST_F(PictureSetChoice, AFourTimesPictureKeepsItsDensityThroughAContextLoss)
{
    screenWide(1080);
    engine::RefPtr<engine::Sprite> sprite(engine::make<engine::Sprite>("pic.png"));
    ASSERT_TRUE(sprite);
    // The screen changes before the context comes back: the loaded texture keeps its file.
    screenWide(640);
    engine::recoverGLContext();
    EXPECT_NE(sprite->getTexture()->getName(), 0u);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 60);
    EXPECT_EQ(sprite->getContentSize(), Size(15, 9));
}

TEST_F(PictureSetChoice, LabelsAreDrawnAtTheScreensDensityAndMeasuredAsAtTwo)
{
    screenWide(640);
    engine::RefPtr<engine::Label> two(engine::make<engine::Label>("Cole and Amy\nDanny", "ChalkboardSE-Bold", 18.0f));
    ASSERT_TRUE(two && two->getTexture());
    screenWide(1080);
    engine::RefPtr<engine::Label> dense(engine::make<engine::Label>("Cole and Amy\nDanny", "ChalkboardSE-Bold", 18.0f));
    ASSERT_TRUE(dense && dense->getTexture());
    EXPECT_EQ(dense->getContentSize(), two->getContentSize());
    EXPECT_FLOAT_EQ(dense->getTexture()->getPixelsPerUnit(), 3.375f);
    EXPECT_EQ(dense->getTexture()->getPixelsWide(), int(std::ceil(two->getContentSize().width * 3.375f - 1e-3f)));
    // Drawn again after a lost context at the density it was made at.
    engine::recoverGLContext();
    EXPECT_EQ(dense->getTexture()->getPixelsWide(), int(std::ceil(two->getContentSize().width * 3.375f - 1e-3f)));
    EXPECT_EQ(dense->getContentSize(), two->getContentSize());
}

} // namespace
