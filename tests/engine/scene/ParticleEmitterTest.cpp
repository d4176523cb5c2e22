// Particle descriptions and the simulation: parsing (good and damaged input), emission over
// uneven frames, duration, motion in both emitter modes, repeatability with a seed.
#include "engine/scene/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using engine::EmitterMode;
using engine::ParticleDescription;
using engine::ParticleEmitter;
using engine::Vec2;

std::string dataDirectory()
{
    // The build must define this macro as the path of the test data folder.
    return POCKET_TEST_DATA_DIR;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which parse() rejects, so a missing sample shows up as a parse failure.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A description from key/value pairs; each value is "<type>text</type>" already.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Keys and values go in without escaping, which lets the tests pass nested or damaged elements
    // as a value.
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (const auto& [key, value] : entries) xml += "<key>" + key + "</key>" + value;
    return xml + "</dict></plist>";
}

std::string real(double v)
{
    // Default stream formatting keeps six significant digits and may switch to an exponent: 1e9 is
    // written as 1e+09.
    std::ostringstream s;
    s << "<real>" << v << "</real>";
    return s.str();
}

// Sets only the particle limit and the lifespan, leaving the rest to the parser's defaults. The
// emission rate follows from the two: 10 particles living 2 s give 5 births a second.
ParticleDescription simpleDescription(int max, float life)
{
    auto d = ParticleDescription::parse(plist({{"maxParticles", real(max)}, {"particleLifespan", real(life)}}), "");
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(d.has_value());
    return *d;
}

TEST(ParticleDescription, ReadsTheSampleFile)
{
    std::string dir = dataDirectory();
    std::string error;
    auto d = ParticleDescription::parse(readFile(dir + "/particle_water.plist"), dir, &error);
    ASSERT_TRUE(d.has_value()) << error;
    EXPECT_EQ(d->maxParticles, 40);
    EXPECT_EQ(d->duration, -1);
    EXPECT_FLOAT_EQ(d->life, 0.8f);
    EXPECT_FLOAT_EQ(d->lifeVar, 0.2f);
    EXPECT_EQ(d->mode, EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(d->angle, 30);
    EXPECT_FLOAT_EQ(d->speed, 120);
    EXPECT_EQ(d->gravity, Vec2(0, -300));
    EXPECT_EQ(d->sourcePositionVar, Vec2(2, 2));
    EXPECT_FLOAT_EQ(d->startSize, 14);
    EXPECT_FLOAT_EQ(d->endSizeVar, 2);
    EXPECT_FLOAT_EQ(d->startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(d->startColorVar.a, 0.1f);
    EXPECT_FLOAT_EQ(d->endColor.a, 0);
    EXPECT_EQ(d->blend.src, 0x0302u);
    EXPECT_EQ(d->blend.dst, 0x0303u);
    EXPECT_EQ(d->textureFileName, "particle_drop.png");
    // The file name is kept as written, while the path is resolved against the directory given to
    // parse().
    EXPECT_EQ(d->texturePath, dir + "/particle_drop.png");
    // Derived from the limit and the mean lifespan: 40 / 0.8 = 50 births a second. The lifespan
    // variance plays no part.
    EXPECT_FLOAT_EQ(d->emissionRate, 40 / 0.8f);
}

TEST(ParticleDescription, ParseTable)
{
    const std::string max = "<key>maxParticles</key>";
    // The rows check acceptance only, not the values read. The "truncated" row cuts the text after
    // 60 characters: the opening tags take 48 and <key> another 5, so it ends inside the key name,
    // at "maxPart". Rows about other keys still carry a valid maxParticles, because leaving it out
    // is an error by itself and would hide the one being tested.
    struct Case {
        const char* name;
        std::string xml;
        bool ok;
    } cases[] = {
        {"minimal", plist({{"maxParticles", real(5)}}), true},
        {"integer and string numbers",
         plist({{"maxParticles", "<integer>5</integer>"}, {"speed", "<string> 12.5 </string>"}}), true},
        {"radius mode", plist({{"maxParticles", real(5)}, {"emitterType", real(1)}, {"maxRadius", real(40)}}), true},
        {"bare dictionary", "<dict><key>maxParticles</key><real>3</real></dict>", true},
        {"unknown keys and nested values",
         plist({{"maxParticles", real(5)}, {"extra", "<dict><key>a</key><real>1</real></dict>"},
                {"list", "<array><real>1</real></array>"}, {"textureImageData", "<data>H4sI</data>"}}),
         true},
        {"not XML", "this is not a property list", false},
        {"empty", "", false},
        {"truncated", plist({{"maxParticles", real(5)}}).substr(0, 60), false},
        {"no dictionary", "<plist><array/></plist>", false},
        {"maxParticles missing", plist({{"speed", real(5)}}), false},
        {"maxParticles zero", plist({{"maxParticles", real(0)}}), false},
        {"maxParticles huge", plist({{"maxParticles", real(1e9)}}), false},
        {"maxParticles negative", plist({{"maxParticles", real(-4)}}), false},
        {"number is text", plist({{"maxParticles", real(5)}, {"speed", "<real>fast</real>"}}), false},
        {"number with trailing text", plist({{"maxParticles", "<real>5x</real>"}}), false},
        {"not finite", plist({{"maxParticles", real(5)}, {"gravityy", "<real>inf</real>"}}), false},
        {"key without value", "<plist><dict><key>maxParticles</key></dict></plist>", false},
        {"emitter type unknown", plist({{"maxParticles", real(5)}, {"emitterType", real(3)}}), false},
        {"blend factor unknown", plist({{"maxParticles", real(5)}, {"blendFuncSource", real(12345)}}), false},
        {"blend factor fractional", plist({{"maxParticles", real(5)}, {"blendFuncDestination", real(1.5)}}), false},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a message left by an earlier failure cannot satisfy the check
        // that a rejected input explains itself.
        std::string error;
        auto d = ParticleDescription::parse(c.xml, "", &error);
        EXPECT_EQ(d.has_value(), c.ok) << c.name << ": input " << c.xml << "\n  error: " << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.name;
        }
    }
}

TEST(ParticleDescription, EmbeddedImageAndTexturePaths)
{
    auto withData = ParticleDescription::parse(
        plist({{"maxParticles", real(5)}, {"textureImageData", "<data>H4sIAAAA</data>"}}), "/res");
    ASSERT_TRUE(withData);
    EXPECT_TRUE(withData->hasEmbeddedImage);
    // With image data and no file name the path stays empty, not the bare directory "/res".
    EXPECT_TRUE(withData->texturePath.empty());

    auto absolute = ParticleDescription::parse(
        plist({{"maxParticles", real(5)}, {"textureFileName", "<string>/abs/p.png</string>"}}), "/res");
    ASSERT_TRUE(absolute);
    // An absolute name ignores the directory; the relative one below is joined to it with a slash.
    EXPECT_EQ(absolute->texturePath, "/abs/p.png");
    auto relative = ParticleDescription::parse(
        plist({{"maxParticles", real(5)}, {"textureFileName", "<string>fx/p.png</string>"}}), "/res");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->texturePath, "/res/fx/p.png");
}

// Steps `emitter` through `frames` (seconds each) and returns the count after each frame.
std::vector<size_t> run(ParticleEmitter& emitter, const std::vector<float>& frames)
{
    // The emitter stays at the origin for the whole run. The counts are taken after each update,
    // so they include that frame's births and deaths.
    std::vector<size_t> counts;
    for (float dt : frames) {
        emitter.update(dt, Vec2());
        counts.push_back(emitter.getParticleCount());
    }
    return counts;
}

TEST(ParticleEmitter, EmitsAtMaxOverLifePerSecond)
{
    // 10 particles living 2 s: 5 births a second, whatever the frame times.
    struct Case {
        const char* name;
        float dt;
        int frames;
    } cases[] = {{"60 fps", 1 / 60.f, 90}, {"10 fps", 0.1f, 15}, {"1 fps", 1.0f, 1}};
    // The runs last 1.5 s, 1.5 s and 1 s, all shorter than the 2 s life, so nothing dies and the
    // count equals the births.
    for (const Case& c : cases) {
        ParticleEmitter emitter(simpleDescription(10, 2));
        std::vector<size_t> counts = run(emitter, std::vector<float>(c.frames, c.dt));
        float elapsed = c.dt * c.frames;
        // 1.5 s × 5 = 7.5 gives 7, and 1 s gives 5. The small addend keeps a product that rounding
        // left just under a whole number from losing a particle, and the check allows one birth
        // either way.
        size_t expected = static_cast<size_t>(std::floor(elapsed * 5 + 1e-3f));
        EXPECT_NEAR(static_cast<double>(counts.back()), static_cast<double>(expected), 1.0)
            << c.name << " after " << elapsed << " s";
        EXPECT_TRUE(emitter.isActive()) << c.name;
    }
}

TEST(ParticleEmitter, NeverHoldsMoreThanMaxParticles)
{
    ParticleEmitter emitter(simpleDescription(5, 1));
    // Far above the 5 a second that follow from the description, so the limit is what holds the
    // count down: the 0.1 s frame alone is due 20 births.
    emitter.setEmissionRate(200);
    for (float dt : {0.016f, 0.1f, 1.0f, 0.016f, 0.5f}) {
        emitter.update(dt, Vec2());
        EXPECT_LE(emitter.getParticleCount(), 5u) << "after a frame of " << dt;
    }
    // The frames add up to more than the 1 s life, so the earliest particles have died and their
    // places must have been filled again.
    EXPECT_EQ(emitter.getParticleCount(), 5u);
}

TEST(ParticleEmitter, DurationStopsBirthsAndParticlesRunOut)
{
    ParticleDescription d = simpleDescription(20, 0.5f);   // 40 a second
    // Set after parsing. Births end at 0.25 s, inside the third 0.1 s frame, so that frame may
    // count only half its time: 0.25 × 40 = 10 particles, not 12.
    d.duration = 0.25f;
    ParticleEmitter emitter(d);
    emitter.update(0.1f, Vec2());
    EXPECT_TRUE(emitter.isActive());
    emitter.update(0.1f, Vec2());
    emitter.update(0.1f, Vec2());   // passes the end of the duration mid-frame
    EXPECT_FALSE(emitter.isActive());
    EXPECT_NEAR(static_cast<double>(emitter.getParticleCount()), 10.0, 1.0);   // 0.25 s of births only
    emitter.update(0.4f, Vec2());   // t = 0.7: born before 0.2 s, gone
    // Those born between 0.2 s and 0.25 s, about two, are still within their 0.5 s life.
    EXPECT_GT(emitter.getParticleCount(), 0u);
    emitter.update(0.1f, Vec2());   // t = 0.8: the last birth (0.25 s) has lived 0.5 s
    EXPECT_EQ(emitter.getParticleCount(), 0u);

    // The emitter has run past its duration, so reset() must also restart the clock. The next 0.1
    // s then brings 0.1 × 40 = 4 births.
    emitter.reset();
    EXPECT_TRUE(emitter.isActive());
    emitter.update(0.1f, Vec2());
    EXPECT_NEAR(static_cast<double>(emitter.getParticleCount()), 4.0, 1.0);

    emitter.stop();
    EXPECT_FALSE(emitter.isActive());
    // This frame is longer than the 0.5 s life, so the particles alive at stop() expire, and a
    // stopped emitter adds none.
    emitter.update(1.0f, Vec2());
    EXPECT_EQ(emitter.getParticleCount(), 0u);
}

TEST(ParticleEmitter, MotionInBothModes)
{
    // Gravity mode: speed 100 along 0°, pulled down by 200.
    auto gravity = ParticleDescription::parse(
        plist({{"maxParticles", real(1)}, {"particleLifespan", real(10)}, {"speed", real(100)},
               {"gravityy", real(-200)}, {"startParticleSize", real(8)}, {"finishParticleSize", real(-1)},
               {"rotationStart", real(0)}, {"rotationEnd", real(90)}}),
        "");
    ASSERT_TRUE(gravity);
    // The derived rate would be 1 / 10 = 0.1 a second. At 1000 the first 0.001 s frame is due
    // exactly one birth, and the limit of one keeps it the only particle.
    gravity->emissionRate = 1000;   // born at the very start of the first frame
    ParticleEmitter g(*gravity);
    g.update(0.001f, Vec2());
    for (int i = 0; i < 99; ++i) g.update(0.01f, Vec2());   // 1 s in all
    ASSERT_EQ(g.getParticleCount(), 1u);
    const auto& p = g.getParticles()[0];
    // The steps add up to 0.991 s, so x is about 99.1. The fall is about ½ × 200 × 0.991² = 98,
    // with a wider tolerance because the result depends on how velocity and position are stepped.
    EXPECT_NEAR(p.pos.x, 100, 1.5);
    EXPECT_NEAR(p.pos.y, -100, 3);   // ½ g t², stepped
    EXPECT_FLOAT_EQ(p.size, 8);      // finish size −1 keeps the start size
    // 0.991 s of a 10 s life at 90° gives about 8.9°.
    EXPECT_NEAR(p.rotation, 9, 0.2); // 90° over a 10 s life

    // Radius mode: from radius 50 to 0 over the life, turning 90° a second.
    auto radius = ParticleDescription::parse(
        plist({{"maxParticles", real(1)}, {"particleLifespan", real(2)}, {"emitterType", real(1)},
               {"maxRadius", real(50)}, {"minRadius", real(0)}, {"rotatePerSecond", real(90)}}),
        "");
    ASSERT_TRUE(radius);
    radius->emissionRate = 1000;
    ParticleEmitter r(*radius);
    r.update(0.001f, Vec2());
    // About 1 s, half of the 2 s life: the radius has shrunk from 50 to 25 and the angle has grown
    // by 90°. The emitter sits at the origin, so the position is the offset itself.
    for (int i = 0; i < 100; ++i) r.update(0.01f, Vec2());
    ASSERT_EQ(r.getParticleCount(), 1u);
    const auto& q = r.getParticles()[0];
    EXPECT_NEAR(q.pos.length(), 25, 0.5);
    EXPECT_NEAR(q.pos.x, 0, 0.6);    // a quarter turn from 0°
    EXPECT_NEAR(q.pos.y, 25, 0.6);
}

TEST(ParticleEmitter, ColoursMoveFromStartToFinish)
{
    auto d = ParticleDescription::parse(plist({{"maxParticles", real(1)}, {"particleLifespan", real(1)},
                                               {"startColorRed", real(1)}, {"startColorAlpha", real(1)},
                                               {"finishColorBlue", real(1)}, {"finishColorAlpha", real(0)}}),
                                        "");
    ASSERT_TRUE(d);
    d->emissionRate = 1000;
    ParticleEmitter e(*d);
    e.update(0.001f, Vec2());
    // Ends at 0.501 s of a 1 s life, so each channel checked is halfway between its ends. Finish
    // red and start blue are not given and count as 0, so red falls while blue rises.
    for (int i = 0; i < 50; ++i) e.update(0.01f, Vec2());
    ASSERT_EQ(e.getParticleCount(), 1u);
    const auto& c = e.getParticles()[0].color;
    EXPECT_NEAR(c.r, 0.5, 0.02);
    EXPECT_NEAR(c.b, 0.5, 0.02);
    EXPECT_NEAR(c.a, 0.5, 0.02);
}

TEST(ParticleEmitter, RepeatsWithTheSameSeed)
{
    std::string dir = dataDirectory();
    auto d = ParticleDescription::parse(readFile(dir + "/particle_water.plist"), dir);
    ASSERT_TRUE(d);
    auto positions = [&] {
        // Seeding belongs inside the lambda, before the emitter is built, so that both runs draw
        // the same random sequence from the start.
        std::srand(1234);
        ParticleEmitter e(*d);
        for (float dt : {0.016f, 0.1f, 0.016f, 0.3f}) e.update(dt, Vec2(3, 4));
        std::vector<float> out;
        for (const auto& p : e.getParticles()) {
            out.push_back(p.pos.x);
            out.push_back(p.pos.y);
            // The birth point records the emitter position passed to update(), not the particle's
            // own randomly offset start.
            EXPECT_EQ(p.birthPoint, Vec2(3, 4));
        }
        return out;
    };
    std::vector<float> first = positions();
    // Two empty lists would compare equal and prove nothing. The comparison after it is exact,
    // since the same steps on the same random numbers must give identical floats.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, positions());
}

} // namespace
