// The audio accessor and its silent, recording backend.
#include "engine/platform/audio/RecordingAudio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::AudioEngine;
using engine::RecordingAudio;

// Tests that swap the process-wide backend use this fixture. TearDown runs even after a failed
// ASSERT, so an installed backend cannot leak into the next test.
struct AudioAccessorTest : testing::Test {
    void TearDown() override { AudioEngine::install(nullptr); }
};

TEST(RecordingAudio, RecordsEveryCommandInOrder)
{
    RecordingAudio audio;
    audio.preloadBackgroundMusic("game.mp3");
    audio.preloadEffect("shui.mp3");
    audio.setBackgroundMusicVolume(0.1f);
    audio.playBackgroundMusic("game.mp3", true);
    // Effect ids count up from 1, and stopping or unloading effects does not restart the count, so
    // the last play below gets 3.
    EXPECT_EQ(audio.playEffect("main_button.wav"), 1u);
    EXPECT_EQ(audio.playEffect("shui.mp3", true), 2u);
    audio.stopEffect(2);
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.setEffectsVolume(0.5f);
    audio.stopAllEffects();
    audio.unloadEffect("shui.mp3");
    audio.playBackgroundMusic("end.mp3", false);
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.playEffect("shui.mp3"), 3u);

    // Music lines always end in loop or once, while effect lines say loop only when looping and
    // then give the returned id.
    const std::vector<std::string> expected = {
        "preloadBackgroundMusic game.mp3",
        "preloadEffect shui.mp3",
        "setBackgroundMusicVolume 0.1",
        "playBackgroundMusic game.mp3 loop",
        "playEffect main_button.wav -> 1",
        "playEffect shui.mp3 loop -> 2",
        "stopEffect 2",
        "pauseBackgroundMusic",
        "resumeBackgroundMusic",
        "setEffectsVolume 0.5",
        "stopAllEffects",
        "unloadEffect shui.mp3",
        "playBackgroundMusic end.mp3 once",
        "stopBackgroundMusic",
        "playEffect shui.mp3 -> 3",
    };
    EXPECT_EQ(audio.calls(), expected);
    audio.clearCalls();
    // The log is cleared first because turning recording off is only shown to work if the next
    // command leaves an empty list empty.
    audio.setRecording(false);
    audio.stopAllEffects();
    EXPECT_TRUE(audio.calls().empty());
}

TEST(RecordingAudio, KeepsTheStateARealBackendReports)
{
    RecordingAudio audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic(); // nothing paused: stays stopped
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // A pause with no music playing must not be remembered, or the resume after it would report
    // music that was never started.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.playBackgroundMusic("game.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "game.mp3");
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentMusic(), "");

    // Volumes are clamped to 0..1, so 1.5 reads back as 1 and -0.2 as 0. NAN needs its own
    // handling because it fails every ordered comparison and can slip through a plain clamp; it
    // must read back as 0.
    struct Case {
        float set, expected;
    } volumes[] = {{0.1f, 0.1f}, {0, 0}, {1, 1}, {1.5f, 1}, {-0.2f, 0}, {NAN, 0}};
    for (const Case& c : volumes) {
        audio.setBackgroundMusicVolume(c.set);
        audio.setEffectsVolume(c.set);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), c.expected) << "set " << c.set;
        EXPECT_EQ(audio.getEffectsVolume(), c.expected) << "set " << c.set;
    }
}

TEST_F(AudioAccessorTest, FallsBackToASilentBackend)
{
    AudioEngine* silent = AudioEngine::instance();
    ASSERT_NE(silent, nullptr);
    silent->playBackgroundMusic("game.mp3", true);
    EXPECT_TRUE(silent->isBackgroundMusicPlaying());
    silent->stopBackgroundMusic();
    EXPECT_NE(silent->playEffect("shui.mp3"), 0u);
    // The cast is unchecked and holds only while the fallback is a RecordingAudio; a different
    // fallback type would make this line undefined behaviour.
    EXPECT_TRUE(static_cast<RecordingAudio*>(silent)->calls().empty()) << "the fallback keeps no log";

    auto installed = std::make_unique<RecordingAudio>();
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    RecordingAudio* recording = installed.get();
    AudioEngine::install(std::move(installed));
    EXPECT_EQ(AudioEngine::instance(), recording);
    AudioEngine::instance()->playEffect("main_button.wav");
    // The id is 1 although the fallback has already handed one out, so each backend object keeps
    // its own count.
    EXPECT_EQ(recording->calls(), std::vector<std::string> {"playEffect main_button.wav -> 1"});

    AudioEngine::install(nullptr);
    // Removing the backend brings back the same fallback object, not a new one.
    EXPECT_EQ(AudioEngine::instance(), silent);
}

} // namespace
