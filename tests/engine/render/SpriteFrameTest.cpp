// Atlases: property lists parsed in every format we read, frames (trimmed, rotated, old style)
// drawn and compared with the untrimmed picture, and the frame cache's bookkeeping.
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <fstream>

using engine::AtlasDescription;
using engine::AtlasFrame;
using engine::Rgba;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Both arguments go into the XML as they are, without escaping, and must already be complete key
// and value pairs.
std::string plist(const std::string& frames, const std::string& metadata)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + metadata + "</dict></dict></plist>\n";
}

// An empty `offset`, `colorRect` or `sourceSize` leaves its key out altogether instead of writing
// an empty string. The tests of the parser's fallbacks rely on that. `frame` and the rotated flag
// are written every time.
std::string format3Frame(const std::string& name, const std::string& frame, const std::string& offset, bool rotated,
                         const std::string& colorRect, const std::string& sourceSize)
{
    std::string s = "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string>";
    if (!offset.empty()) s += "<key>offset</key><string>" + offset + "</string>";
    s += "<key>rotated</key>" + std::string(rotated ? "<true/>" : "<false/>");
    if (!colorRect.empty()) s += "<key>sourceColorRect</key><string>" + colorRect + "</string>";
    if (!sourceSize.empty()) s += "<key>sourceSize</key><string>" + sourceSize + "</string>";
    return s + "</dict>";
}

// Our atlas: a 10 × 8 picture whose visible part is the 6 × 4 block at (3, 1); stored trimmed
// upright at (2, 2), trimmed and turned at (12, 2), and in the old format at (20, 10).
const std::string kAtlas = plist(
    format3Frame("plain.png", "{{2,2},{6,4}}", "{1,1}", false, "{{3,1},{6,4}}", "{10,8}") +
        format3Frame("turned.png", "{{12,2},{6,4}}", "{1,1}", true, "{{3,1},{6,4}}", "{10,8}") +
        "<key>old.png</key><dict><key>x</key><integer>20</integer><key>y</key><integer>10</integer>"
        "<key>width</key><integer>6</integer><key>height</key><integer>4</integer>"
        "<key>offsetX</key><real>1</real><key>offsetY</key><real>1</real>"
        "<key>originalWidth</key><integer>10</integer><key>originalHeight</key><integer>-8</integer></dict>",
    "<key>format</key><integer>3</integer><key>textureFileName</key><string>atlas.png</string>"
    "<key>size</key><string>{32,32}</string>");

// Gives each texel of the 6 × 4 block its own colour: red runs from 40 to 215 across and green
// from 30 to 210 down. A block that is shifted, mirrored or turned the wrong way therefore cannot
// match.
Rgba content(int x, int y) { return {uint8_t(40 + x * 35), uint8_t(30 + y * 60), 100, 255}; }

// One frame as the parser should report it. `rect` keeps the upright width and height even when
// `rotated` is set: the turned 6 × 4 block is still listed as 6 × 4, though it takes up 4 × 6 in
// the picture.
struct Expected {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

void expectFrames(const AtlasDescription& atlas, const std::vector<Expected>& expected)
{
    // A fatal check, because the loop indexes both lists by the same number. It leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(atlas.frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Frames are matched by position and not looked up by name, so their order in the file is
        // checked as well.
        const AtlasFrame& f = atlas.frames[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(f.name, e.name);
        EXPECT_EQ(f.rect, e.rect);
        EXPECT_EQ(f.rotated, e.rotated);
        EXPECT_EQ(f.offset, e.offset);
        EXPECT_EQ(f.originalSize, e.original);
    }
}

TEST(AtlasParsing, ReadsEveryFormatInFileOrder)
{
    AtlasDescription atlas;
    ASSERT_TRUE(engine::parseAtlas(kAtlas.data(), kAtlas.size(), atlas));
    EXPECT_EQ(atlas.textureFileName, "atlas.png");
    // The old format's originalHeight is written as -8 and must come out as 8, so all three ways
    // of storing the picture describe the same 10 × 8 original.
    expectFrames(atlas, {
        {"plain.png", Rect(2, 2, 6, 4), false, Vec2(1, 1), Size(10, 8)},
        {"turned.png", Rect(12, 2, 6, 4), true, Vec2(1, 1), Size(10, 8)},
        {"old.png", Rect(20, 10, 6, 4), false, Vec2(1, 1), Size(10, 8)},
    });
}

TEST(AtlasParsing, FillsInWhatTheFileLeavesOut)
{
    // No offset: taken from sourceColorRect; no sizes: untrimmed; the format-3 keys (textureRect,
    // textureRotated, spriteOffset, spriteSize, spriteSourceSize).
    const std::string xml = plist(
        format3Frame("noOffset.png", "{{0,0},{6,4}}", "", false, "{{3,1},{6,4}}", "{10,8}") +
            format3Frame("untrimmed.png", "{{0,10},{5,7}}", "", false, "", "") +
            "<key>tp3.png</key><dict><key>textureRect</key><string>{{4,4},{3,9}}</string>"
            "<key>textureRotated</key><true/><key>spriteOffset</key><string>{-1,2}</string>"
            "<key>spriteSize</key><string>{3,9}</string><key>spriteSourceSize</key><string>{7,15}</string></dict>" +
            format3Frame("negative.png", "{{0,0},{-3,4}}", "{0,0}", false, "", "{3,4}") +
            format3Frame("garbled.png", "{{0,0},{abc}}", "{0,0}", false, "", "{3,4}"),
        "<key>realTextureFileName</key><string>real.png</string>");
    AtlasDescription atlas;
    ASSERT_TRUE(engine::parseAtlas(xml.data(), xml.size(), atlas));
    EXPECT_EQ(atlas.textureFileName, "real.png");
    // Five frames are written and three expected: the one with a negative width and the one with
    // an unreadable size are left out without failing the whole file. The first offset comes from
    // the rectangles: the visible part is centred at (3 + 3, 1 + 2) = (6, 3) and the whole picture
    // at (5, 4), which is 1 to the right and, with y counted upward, 1 up.
    expectFrames(atlas, {
        {"noOffset.png", Rect(0, 0, 6, 4), false, Vec2(1, 1), Size(10, 8)},
        {"untrimmed.png", Rect(0, 10, 5, 7), false, Vec2(0, 0), Size(5, 7)},
        {"tp3.png", Rect(4, 4, 3, 9), true, Vec2(-1, 2), Size(7, 15)},
    });
}

TEST(AtlasParsing, RefusesWhatIsNotAnAtlas)
{
    const std::string cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>frames</key>",                                    // cut short
        "<plist><array><string>x</string></array></plist>",                  // root is not a dict
        "<plist><dict><key>metadata</key><dict/></dict></plist>",            // no frames
        "<plist><dict><key>frames</key><string>x</string></dict></plist>",  // frames not a dict
    };
    for (const std::string& xml : cases) {
        // A fresh description for each case, so nothing parsed earlier can affect the result.
        AtlasDescription atlas;
        EXPECT_FALSE(engine::parseAtlas(xml.data(), xml.size(), atlas)) << xml;
    }
}

// Writes a whole picture and an atlas of the same picture to a temporary directory, so that tests
// can load both by bare file name and compare what they draw.
class AtlasDrawing : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        if (IsSkipped()) return;
        m_dir = tempDir();
        // Untrimmed reference picture.
        rendertest::makeImage(10, 8, [](int x, int y) {
            return x >= 3 && x < 9 && y >= 1 && y < 5 ? content(x - 3, y - 1) : Rgba{0, 0, 0, 0};
        })->saveToFile(m_dir + "whole.png", true);
        // The atlas picture: the 6 × 4 block upright at (2, 2) and (20, 10), turned clockwise at (12, 2).
        rendertest::makeImage(32, 32, [](int x, int y) {
            if (x >= 2 && x < 8 && y >= 2 && y < 6) return content(x - 2, y - 2);
            if (x >= 20 && x < 26 && y >= 10 && y < 14) return content(x - 20, y - 10);
            // The turned block is 4 wide and 6 high. Its top right texel (15, 2) takes content(0,
            // 0) and its top left (12, 2) takes content(0, 3): the picture's top left corner has
            // moved to the top right, a clockwise quarter turn.
            if (x >= 12 && x < 16 && y >= 2 && y < 8) return content(y - 2, 3 - (x - 12));
            return Rgba{255, 0, 255, 255};   // loud filler: bleeding shows
        })->saveToFile(m_dir + "atlas.png", true);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(m_dir + "atlas.plist") << kAtlas;
        engine::FilePaths::instance()->addSearchPath(m_dir, true);
    }
    void TearDown() override
    {
        // The path list belongs to a shared instance, so the temporary directory has to be taken
        // out or later tests would search it too.
        engine::FilePaths::instance()->reset();
        GLFixture::TearDown();
    }

    // Draws the sprite at twice its size (one texel per pixel) centred in a 16 × 16 texture.
    engine::Image* draw(engine::Sprite* sprite)
    {
        // Overwrites the sprite's scale and position. The 10 × 8 pixel result sits with 3 clear
        // columns on either side and 4 clear rows above and below, so a frame drawn with a wrong
        // offset lands on pixels that should be empty.
        sprite->setScale(2);
        sprite->setPosition(8, 8);
        engine::RenderTexture* rt = engine::make<engine::RenderTexture>(16, 16);
        rt->beginWithClear(0, 0, 0, 0);
        rt->visitNode(sprite);
        rt->end();
        return rt->newImage();
    }

    std::string m_dir;
};

TEST_F(AtlasDrawing, TrimmedAndRotatedFramesDrawLikeTheWholePicture)
{
    auto* cache = engine::SpriteFrameCache::instance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);
    struct Flip { bool x, y; };
    for (const char* name : {"plain.png", "turned.png", "old.png"}) {
        // Flips matter here because a trimmed frame is off centre: flipped in x, its offset of (1,
        // 1) has to act as (-1, 1). Mirroring the texels alone would leave the block in the wrong
        // place.
        for (Flip flip : {Flip{false, false}, Flip{true, false}, Flip{false, true}, Flip{true, true}}) {
            SCOPED_TRACE(std::string(name) + (flip.x ? " flipX" : "") + (flip.y ? " flipY" : ""));
            engine::Sprite* reference = engine::make<engine::Sprite>("whole.png");
            // FrameName picks the constructor that looks in the frame cache. A plain string, as
            // for the reference, is taken as an image file.
            engine::Sprite* framed = engine::make<engine::Sprite>(engine::FrameName{name});
            ASSERT_TRUE(reference && framed);
            EXPECT_EQ(framed->getContentSize(), Size(5, 4));   // untrimmed, 2 pixels per unit
            reference->setFlipX(flip.x);
            reference->setFlipY(flip.y);
            framed->setFlipX(flip.x);
            framed->setFlipY(flip.y);
            engine::Image* expected = draw(reference);
            engine::Image* actual = draw(framed);
            // Counts every wrong pixel but reports the first four, so one misplaced frame does not
            // flood the output. The counter moves only on a mismatch, since && skips it otherwise.
            int wrong = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (!pixelNear(*actual, x, y, expected->getPixel(x, y), 1) && wrong++ < 4)
                        ADD_FAILURE() << pixelNear(*actual, x, y, expected->getPixel(x, y), 1).message();
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST_F(AtlasDrawing, DisplayFrameSwitchesAndIsReported)
{
    auto* cache = engine::SpriteFrameCache::instance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    engine::SpriteFrame* plain = cache->getSpriteFrameByName("plain.png");
    engine::SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    engine::Sprite* sprite = engine::make<engine::Sprite>(plain);
    EXPECT_TRUE(sprite->isFrameDisplayed(plain));
    EXPECT_FALSE(sprite->isFrameDisplayed(turned));
    // Takes any engine object, not just a frame, which is why a sprite can be passed to it further
    // down.
    sprite->setDisplayFrameFromAnimation(turned);
    EXPECT_TRUE(sprite->isFrameDisplayed(turned));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // A frame made from what is shown is the same frame.
    EXPECT_TRUE(sprite->isFrameDisplayed(sprite->displayFrame()));
    sprite->setDisplayFrameFromAnimation(sprite);   // not a frame: ignored
    EXPECT_TRUE(sprite->isFrameDisplayed(turned));
}

TEST_F(AtlasDrawing, FramesGoByFileAndWhenUnused)
{
    auto* cache = engine::SpriteFrameCache::instance();
    // A reference to the live log: lines written later appear in it, and clearing it limits a
    // check to what follows.
    std::vector<std::string>& lines = captureLog();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    // Lets go of the pool's references to the new frames. Otherwise they would still count as used
    // when unused ones are removed.
    engine::FramePool::current().drain();
    // The one frame held outside the cache, and so the one that must survive the removal below.
    engine::RefPtr<engine::SpriteFrame> held(cache->getSpriteFrameByName("turned.png"));
    cache->addSpriteFrame(engine::make<engine::SpriteFrame>(cache->getSpriteFrameByName("plain.png")->getTexture(),
                                                      Rect(0, 0, 1, 1)),
                          "extra.png");
    // Drains again, because the extra frame was just made and the pool still refers to it. Without
    // this it would survive too, and the count would be 2.
    engine::FramePool::current().drain();

    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache->getSpriteFrameByName("turned.png"), held.get());

    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));   // read again: its frames had gone
    cache->addSpriteFrame(engine::make<engine::SpriteFrame>(held->getTexture(), Rect(0, 0, 1, 1)), "extra.png");
    // The three frames of the file and extra.png. The file must really be read again here,
    // although it was added before, because plain.png and old.png had been removed.
    EXPECT_EQ(cache->getSpriteFrameCount(), 4u);
    // Goes by the names in the file and not by use: turned.png leaves the cache even though `held`
    // still refers to it. The extra frame shares the texture but is not named in the file, so it
    // stays.
    cache->removeSpriteFramesFromFile("atlas.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    // Drops earlier messages, so the check below sees only what the two failed lookups logged.
    lines.clear();
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(engine::make<engine::Sprite>(engine::FrameName{"plain.png"}), nullptr);
    EXPECT_FALSE(lines.empty());
    EXPECT_NE(cache->getSpriteFrameByName("extra.png"), nullptr);

    // A plist whose texture is missing is refused with a log line.
    std::ofstream(m_dir + "lost.plist") << plist(format3Frame("a.png", "{{0,0},{1,1}}", "{0,0}", false, "", "{1,1}"),
                                                 "<key>textureFileName</key><string>nowhere.png</string>");
    lines.clear();
    EXPECT_FALSE(cache->addSpriteFramesWithFile("lost.plist"));
    EXPECT_FALSE(lines.empty());
}

// Frames that reach past their 32 × 32 texture are left out and named as unreadable, so
// --strict-assets fails on them; the frames inside it, edge to edge, stay.
TEST_F(AtlasDrawing, FramesOutsideTheirTextureAreRefusedAndNamed)
{
    // The first two frames end exactly on the edge: 26 + 6 = 32 across, and the turned one, 4 wide
    // and 32 high, at 28 + 4 = 32. The next reaches 30 + 6 = 36. The turned frame at (0, 28) would
    // fit upright, at 28 + 4 = 32, but turned it is 6 high and reaches 34, so the test fails if
    // rotation is ignored. The last is 33 wide, one too many.
    const std::string frames = format3Frame("inside.png", "{{26,0},{6,32}}", "{0,0}", false, "", "{6,32}") +
                               format3Frame("turned_inside.png", "{{28,0},{32,4}}", "{0,0}", true, "", "{32,4}") +
                               format3Frame("past_the_right.png", "{{30,0},{6,4}}", "{0,0}", false, "", "{6,4}") +
                               format3Frame("turned_past_the_top.png", "{{0,28},{6,4}}", "{0,0}", true, "", "{4,6}") +
                               format3Frame("too_wide.png", "{{0,0},{33,4}}", "{0,0}", false, "", "{33,4}");
    std::ofstream(m_dir + "spill.plist") << plist(frames, "<key>format</key><integer>3</integer>"
                                                          "<key>textureFileName</key><string>atlas.png</string>");
    auto* cache = engine::SpriteFrameCache::instance();
    auto* files = engine::FilePaths::instance();
    // The list of unreadable files is shared and keeps growing, so it is emptied first to make the
    // count of 3 exact.
    files->clearMissingFiles();
    std::vector<std::string>& lines = captureLog();
    // Loading still succeeds: refused frames are left out one by one and the others are added.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("spill.plist"));
    EXPECT_NE(cache->getSpriteFrameByName("inside.png"), nullptr);
    EXPECT_NE(cache->getSpriteFrameByName("turned_inside.png"), nullptr);
    for (const char* name : {"past_the_right.png", "turned_past_the_top.png", "too_wide.png"})
        EXPECT_EQ(cache->getSpriteFrameByName(name), nullptr) << name;
    const std::vector<std::string> named = files->getUnreadableFiles();
    // Must be fatal, since the lines below index into the list.
    ASSERT_EQ(named.size(), 3u) << ::testing::PrintToString(named);
    EXPECT_EQ(named[0], "spill.plist (frame past_the_right.png outside its texture)");
    EXPECT_EQ(named[1], "spill.plist (frame turned_past_the_top.png outside its texture)");
    EXPECT_NE(lines[0].find("outside its 32 x 32 texture"), std::string::npos) << lines[0];
    cache->removeSpriteFramesFromFile("spill.plist");
    // The refusals were intended, so they are removed from the shared list and do not count
    // against whatever runs next.
    files->clearMissingFiles();
}

} // namespace

namespace {

TEST_F(AtlasDrawing, FrameAnimationShowsEachFrame)
{
    auto* cache = engine::SpriteFrameCache::instance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("atlas.plist"));
    // Plain pointers are enough, because the cache keeps its references to the frames while the
    // loop below runs.
    engine::SpriteFrame* frames[] = {cache->getSpriteFrameByName("plain.png"), cache->getSpriteFrameByName("turned.png"),
                                     cache->getSpriteFrameByName("old.png")};
    // Starts on the animation's last frame. If the animation failed to show its first frame at
    // once, the list below would begin with 2 instead of 0.
    engine::Sprite* sprite = engine::make<engine::Sprite>(frames[2]);
    engine::Scene* scene = engine::make<engine::Scene>();
    scene->addChild(sprite);
    engine::SceneRunner::instance()->runWithScene(scene);
    sprite->runAction(engine::make<engine::Animate>(
        engine::make<engine::Animation>(std::vector<engine::Ref*>{frames[0], frames[1], frames[2]}, 0.1f, 1)));
    std::vector<int> shown;
    // Twenty steps of 1/60 s make about 0.33 s, a little more than the 0.3 s that three frames of
    // 0.1 s take. An unwanted second round would therefore show up as another 0.
    for (int i = 0; i < 20; ++i) {
        engine::SceneRunner::instance()->mainLoop(1.0f / 60);
        // Records a frame only when it differs from the last one recorded, so the several steps
        // each frame stays up give a single entry.
        for (int f = 0; f < 3; ++f)
            if (sprite->isFrameDisplayed(frames[f]) && (shown.empty() || shown.back() != f)) shown.push_back(f);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));
}

} // namespace
