// The SDL2_mixer backend on SDL's dummy audio driver: effect ids, music state, and a device
// that cannot be opened.
#include "engine/platform/audio/sdl/SdlAudio.h"

#include "engine/platform/FilePaths.h"

#include "../../Fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using engine::FilePaths;
using engine::SdlAudio;

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
std::string wav(double seconds)
{
    // One channel of 16-bit samples takes two bytes per sample. For 0.05 seconds the product
    // 1102.5 is cut to 1102 samples, giving 2204 data bytes.
    const uint32_t rate = 22050, samples = uint32_t(rate * seconds), dataSize = samples * 2;
    std::string out;
    // WAV numbers are little-endian, so both helpers emit the lowest byte first whatever the
    // host's byte order.
    auto u32 = [&out](uint32_t v) { for (int i = 0; i < 4; ++i) out += char(v >> (8 * i)); };
    auto u16 = [&out](uint16_t v) { out += char(v); out += char(v >> 8); };
    out += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the format chunk, 8 of
    // the data header, then the samples. The short file gets 2240 here and is 2248 bytes long.
    u32(36 + dataSize);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree
    // with the mono 16-bit layout.
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataSize);
    // The sign flips every 50 samples, so a full wave takes 100 samples, about 220 Hz. The cast
    // wraps -500 to 65036, its two's complement bit pattern.
    for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i / 50) % 2 ? 500 : -500));
    return out;
}

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override
    {
        // SDL reads this variable when audio is opened, so it must be set before a test constructs
        // its SdlAudio. The dummy driver needs no sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        scratch.write("long.wav", wav(3));
        scratch.write("short.wav", wav(0.05));
        // This file exists and starts with the right tag but holds no usable sound, so it fails at
        // decoding, not at lookup.
        scratch.write("broken.wav", "RIFF nonsense");
        FilePaths::instance()->reset();
        FilePaths::instance()->setSearchPaths({scratch.path()});
    }
    void TearDown() override
    {
        // Also clears the bad driver name that one test sets, so it cannot reach later tests.
        unsetenv("SDL_AUDIODRIVER");
        FilePaths::instance()->reset();
    }

    testfix::ScratchDir scratch;
};

TEST_F(SdlAudioTest, EffectIdsStopOnlyTheirOwnSound)
{
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.preloadEffect("long.wav");
    // The three-second file outlasts the checks below; the 0.05-second one is looped so that it
    // cannot run out before them.
    unsigned first = audio.playEffect("long.wav");
    unsigned looped = audio.playEffect("short.wav", true);
    ASSERT_NE(first, 0u);
    ASSERT_NE(looped, 0u);
    EXPECT_NE(first, looped);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(looped));

    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(looped));

    // The freed channel goes to the next sound; the old id must not reach it.
    unsigned next = audio.playEffect("long.wav");
    ASSERT_NE(next, 0u);
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(next));
    // 0 is what a failed play returns and next + 100 was never handed out; stopping either must
    // leave the playing sound alone.
    audio.stopEffect(0);
    audio.stopEffect(next + 100);
    EXPECT_TRUE(audio.isEffectPlaying(next));

    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(next));
    EXPECT_FALSE(audio.isEffectPlaying(looped));

    unsigned again = audio.playEffect("long.wav");
    audio.unloadEffect("long.wav");
    EXPECT_FALSE(audio.isEffectPlaying(again)) << "unloading stops the sound first";
    EXPECT_NE(audio.playEffect("long.wav"), 0u) << "and a later play loads it again";

    audio.setEffectsVolume(0.25f);
    EXPECT_EQ(audio.getEffectsVolume(), 0.25f);
    audio.setEffectsVolume(3);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
}

TEST_F(SdlAudioTest, MissingOrBrokenFilesPlayNothingAndSaySo)
{
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    FilePaths::instance()->setPopupNotify(false);
    for (const char* file : {"missing.wav", "broken.wav"}) {
        // A new capture for each file starts the count at zero, so the two lines expected below
        // belong to this file's two failed plays.
        testfix::LogCapture log;
        EXPECT_EQ(audio.playEffect(file), 0u) << file;
        audio.playBackgroundMusic(file, true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << file;
        EXPECT_EQ(log.lines().size(), 2u) << file << "\n" << log.joined();
    }
}

TEST_F(SdlAudioTest, MusicPausesResumesAndStops)
{
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.preloadBackgroundMusic("long.wav");
    audio.setBackgroundMusicVolume(0.1f);
    // The mixer works in whole steps up to 128, where 0.1 would be 12.8, so an exact match needs
    // the requested float to be kept, not read back from the mixer.
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.1f);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "resume starts nothing";

    audio.playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // A full path is accepted here as well as the bare names found through the search path.
    audio.playBackgroundMusic(scratch / "short.wav", false); // replaces the first track
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, NoDeviceMeansSilenceWithALogLine)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The capture must exist before the backend, because the one line is logged during
    // construction.
    testfix::LogCapture log;
    SdlAudio audio;
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();

    audio.preloadEffect("long.wav");
    EXPECT_EQ(audio.playEffect("long.wav"), 0u);
    audio.playBackgroundMusic("long.wav", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.1f);
    // The volume is remembered even with no device to apply it to.
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.1f);
    audio.stopEffect(1);
    audio.stopAllEffects();
    audio.unloadEffect("long.wav");
    // Still the one line from opening: calls on a closed device stay quiet instead of logging each
    // time.
    EXPECT_EQ(log.lines().size(), 1u) << log.joined();
}

} // namespace
