// PNG in and out: premultiplied on load, straight RGBA or alpha-free RGB on save, and damaged
// files refused with a log line.
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

#include "RenderHelpers.h"
#include "support/GLFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using engine::Rgba;
using engine::Image;

namespace {

// 4 × 3 straight-alpha picture: opaque primaries in row 0, half-transparent colours in row 1,
// fully transparent (with colour) in row 2.
//
Image* makePicture()
{
    // Indexed straight[y][x], so each inner list is one row counted from the top. Half-transparent
    // entries divide down to handy values: (200, 100, 50) at alpha 128 premultiplies to (100, 50,
    // 25), as 200 * 128 / 255 is 100.4.
    const Rgba straight[3][4] = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
        {{255, 0, 0, 128}, {200, 100, 50, 128}, {10, 20, 30, 64}, {255, 255, 255, 1}},
        {{255, 0, 0, 0}, {0, 0, 0, 0}, {90, 90, 90, 0}, {0, 0, 0, 0}},
    };
    return rendertest::makeImage(4, 3, [&](int x, int y) { return straight[y][x]; });
}

// A file that can't be opened gives an empty vector rather than an error, so callers check the
// size before they index.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators hand over raw bytes; formatted reading would skip those that look
    // like whitespace.
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the caller loads them. Opening also truncates, so a shorter case written to the same path
    // keeps no tail of a longer one.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

using ImageFiles = GLFixture;

TEST_F(ImageFiles, RgbaRoundTripPremultipliesOnLoadAndStoresStraightAlpha)
{
    const std::string path = tempDir() + "picture.png";
    ASSERT_TRUE(makePicture()->saveToFile(path, true));

    engine::RefPtr<Image> loaded(engine::make<Image>(path));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getWidth(), 4);
    ASSERT_EQ(loaded->getHeight(), 3);
    EXPECT_TRUE(loaded->isPremultiplied());
    struct Case { int x, y; Rgba premultiplied; };
    // The tolerance of 1 leaves the rounding direction open: 10 * 64 / 255 is 2.5 and 30 * 64 /
    // 255 is 7.5. Pixel (2, 2) had colour 90 at alpha 0, and that colour must be gone after
    // loading.
    const Case cases[] = {
        {0, 0, {255, 0, 0, 255}}, {3, 0, {255, 255, 255, 255}}, {0, 1, {128, 0, 0, 128}},
        {1, 1, {100, 50, 25, 128}}, {2, 1, {3, 5, 8, 64}},  {2, 2, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(pixelNear(*loaded, c.x, c.y, c.premultiplied, 1));

    // Saving the premultiplied picture again gives the straight values back (within rounding).
    const std::string again = tempDir() + "again.png";
    ASSERT_TRUE(loaded->saveToFile(again, true));
    Image straight;
    // Passing false keeps the stored straight colours; premultiplying here would hide whether the
    // save divided by alpha.
    ASSERT_TRUE(straight.init(again, false));
    EXPECT_TRUE(pixelNear(straight, 0, 1, {255, 0, 0, 128}, 1));
    // Dividing by alpha 128 about doubles a rounding error, hence the wider tolerance: 25 * 255 /
    // 128 comes back as 49.8 for the original 50.
    EXPECT_TRUE(pixelNear(straight, 1, 1, {200, 100, 50, 128}, 2));
    EXPECT_TRUE(pixelNear(straight, 0, 0, {255, 0, 0, 255}, 0));
}

TEST_F(ImageFiles, RgbSaveHasNoAlphaChannelAndShowsThePictureOverBlack)
{
    const std::string path = tempDir() + "rgb.png";
    Image premultiplied;
    std::vector<uint8_t> png;
    // The picture goes through memory with premultiplying on, since the RGB save below is to start
    // from premultiplied pixels.
    ASSERT_TRUE(makePicture()->encodePNG(png, true));
    ASSERT_TRUE(premultiplied.initWithPNGData(png.data(), png.size(), true));
    ASSERT_TRUE(premultiplied.saveToFile(path, false));

    const std::vector<uint8_t> bytes = readFile(path);
    // Stops the test before byte 25 is read from a short or unwritten file.
    ASSERT_GT(bytes.size(), 26u);
    // IHDR colour type (byte 25): 2 is truecolour without alpha.
    EXPECT_EQ(bytes[25], 2);
    Image loaded;
    ASSERT_TRUE(loaded.init(path));
    EXPECT_TRUE(loaded.isOpaque());
    EXPECT_TRUE(pixelNear(loaded, 0, 0, {255, 0, 0, 255}, 0));
    EXPECT_TRUE(pixelNear(loaded, 1, 1, {100, 50, 25, 255}, 1));
    // This pixel was red at alpha 0. Dropping the alpha from straight colours would show it as
    // full red; over black it has to vanish.
    EXPECT_TRUE(pixelNear(loaded, 0, 2, {0, 0, 0, 255}, 0));
}

TEST_F(ImageFiles, DamagedOrTruncatedFilesGiveNullAndALogLine)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(makePicture()->encodePNG(good, true));
    struct Case { const char* name; std::vector<uint8_t> bytes; };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not a png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}});
    cases.push_back({"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)});
    // Twenty bytes hold the 8-byte signature, the chunk's length and type, and the width, but end
    // just before the height.
    cases.push_back({"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the end of the chunk
    // before it while the header stays whole.
    cases.push_back({"cut in the data", std::vector<uint8_t>(good.begin(), good.end() - 20)});
    std::vector<uint8_t> crc = good;
    // Signature 8, length 4, type 4 and 13 bytes of fields put the stored CRC at byte 29. The
    // fields stay sound, so only the checksum gives this file away.
    crc[29] ^= 0x55;   // inside the IHDR chunk: its CRC no longer matches
    cases.push_back({"bad header crc", crc});
    std::vector<uint8_t> huge = good;
    // Byte 16 is the top byte of the big-endian width, turning 4 into 0x7f000004.
    huge[16] = 0x7f;   // width claims ~2^31 pixels
    cases.push_back({"absurd size", huge});

    std::vector<std::string>& lines = captureLog();
    const std::string dir = tempDir();
    for (const Case& c : cases) {
        const std::string path = dir + "bad.png";
        writeFile(path, c.bytes);
        // The captured lines are shared by all cases. Clearing them here, and checking them before
        // the texture and cache loads, ties the line to the image load alone.
        lines.clear();
        EXPECT_EQ(engine::make<Image>(path), nullptr) << c.name;
        EXPECT_FALSE(lines.empty()) << c.name << ": no log line";
        EXPECT_EQ(engine::make<engine::Texture>(path), nullptr) << c.name;
        EXPECT_EQ(engine::TextureCache::instance()->addImage(path), nullptr) << c.name;
    }
    lines.clear();
    EXPECT_EQ(engine::make<Image>(dir + "missing.png"), nullptr);
    EXPECT_FALSE(lines.empty());
}

// Sizes are judged from the header before anything is allocated: what the game could never ship
// is refused with a line that says so, whatever the rest of the file holds.
TEST_F(ImageFiles, PicturesOverTheLimitsAreRefusedFromTheHeader)
{
    std::vector<uint8_t> good;
    ASSERT_TRUE(makePicture()->encodePNG(good, true));
    auto sized = [&](uint32_t w, uint32_t h) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) {
            // Width and height are big-endian at bytes 16 and 20: 16384 is 0x4000, so its bytes
            // are 0, 0, 0x40, 0. The CRC is not recomputed, so apart from 4 x 3 these files have a
            // stale one.
            bytes[16 + i] = uint8_t(w >> (24 - 8 * i));
            bytes[20 + i] = uint8_t(h >> (24 - 8 * i));
        }
        return bytes;
    };
    struct Case { uint32_t width, height; bool refused; };
    // 4096 x 4096 at 4 bytes a pixel is exactly 64 MB and passes, while 4097 on either side fails
    // even when the other is 1.
    const Case cases[] = {
        {16384, 4096, true}, {8192, 8192, true}, {4097, 1, true}, {1, 4097, true}, {0, 10, true},
        {4096, 4096, false}, {1024, 2048, false}, {4, 3, false},
    };
    std::vector<std::string>& lines = captureLog();
    const std::string path = tempDir() + "sized.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<uint8_t> bytes = sized(c.width, c.height);
        int w = 0, h = 0;
        const std::string why = Image::checkPNGHeader(bytes.data(), bytes.size(), &w, &h);
        EXPECT_EQ(!why.empty(), c.refused) << why;
        if (!c.refused) {
            EXPECT_EQ(std::pair(w, h), std::pair(int(c.width), int(c.height)));
        }
        writeFile(path, bytes);
        lines.clear();
        // For accepted sizes the result of the load is left unchecked, because the pixel data
        // still belongs to a 4 x 3 picture.
        engine::RefPtr<Image> loaded(engine::make<Image>(path));
        if (c.refused) {
            EXPECT_EQ(loaded, nullptr);
        }
        // A width of 0 is refused too, but not for being too large, so the wording about limits is
        // not expected of it.
        if (c.refused && c.width) {
            ASSERT_FALSE(lines.empty());
            EXPECT_NE(lines[0].find("over the largest picture (4096 on a side, 64 MB)"), std::string::npos) << lines[0];
        }
    }
    // The height's last byte is at index 23, so 23 bytes fall one short of both sizes.
    EXPECT_NE(Image::checkPNGHeader(good.data(), 23, nullptr, nullptr), "") << "a header cut short";
}

} // namespace
