// Plays a parsed script against a target, frame by frame, and judges its expectations.
//
// Timing: frames are 1/60 s; S seconds are round(S × 60) frames. Input commands deliver their
// event and then run one frame (tap: press, frame, release, frame). The first failed expectation
// or impossible command (a place that is not there, releasing a finger that is not down) ends the
// run with a one-line message naming the script line.
//
// Fingers: every touch command is a list of steps for its finger (a press, the glide's moves, the
// hold, the release), the first delivered at once and each later one just after a frame. A
// command waits for its steps; one ending in '&' leaves them to the frames that later commands
// run, so several fingers glide in the same frames and two glides of one length lift together.
// A finger whose steps are still running takes no other command; steps still running when the
// script ends are dropped.
#pragma once

#include "hosts/headless/PlayScript.h"
#include "hosts/headless/PlayTarget.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pocketclinic::host {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Frames in `seconds` of play.
long framesFor(float seconds);

struct PlayOptions {
    std::string shotsDir;   // where `shot NAME` writes NAME.png; empty: shots are not written
    long maxFrames = -1;    // stop after this many frames in all (-1: no limit)
    // Ends the script, passed, at the first scene it waits for after the game missed an asset
    // (counted from the script's first scene on): the scene that needed it has played, and the
    // game has gone on past it. For the short runs of the damaged-asset tests.
    bool endPastMissedAsset = false;
};

// Plays the `monkey N` command; false, with `why` set, when it found something.
using MonkeyHook = std::function<bool(const Command&, std::string* why)>;

struct PlayResult {
    enum class Status { Passed, Failed, FrameLimit };
    Status status = Status::Passed;
    std::string message;    // failure: "<script>:<line>: <command>: <why>"; frame limit: where it stopped;
                            // passed early (endPastMissedAsset): where it ended
    long frames = 0;        // frames run
};

class ScriptPlayer {
public:
    ScriptPlayer(PlayTarget& target, PlayOptions options) : m_target(target), m_options(std::move(options)) {}

    PlayResult run(const Script& script);
    // Without one, `monkey N` fails.
    void setMonkey(MonkeyHook hook) { m_monkey = std::move(hook); }
    // Runs up to `count` frames outside any script (a run without one); false at the frame limit.
    bool runFrames(long count);
    long framesRun() const { return m_frames; }

private:
    struct Step {
        enum class Kind { Hold, Began, Moved, Ended };
        Kind kind = Kind::Hold;
        float x = 0, y = 0;
    };
    struct Finger {
        bool down = false;
        float x = 0, y = 0;       // where it is (after the steps delivered so far)
        std::vector<Step> steps;  // the running command's steps
        size_t next = 0;          // the next step to deliver
        int line = 0;             // the script line of the running command
        bool busy() const { return next < steps.size(); }
    };

    bool frame();
    bool play(const Command& c);
    bool playTouch(const Command& c);
    bool resolve(const Place& place, float* x, float* y, NodeLocation* node);
    void addGlide(std::vector<Step>& steps, float fromX, float fromY, float toX, float toY, long frames);
    void deliver(int finger, const Step& step);
    bool fail(std::string why);

    PlayTarget& m_target;
    PlayOptions m_options;
    long m_frames = 0;
    bool m_atLimit = false;
    std::array<Finger, kMaxFingers> m_fingers; // finger N is m_fingers[N - 1]
    std::string m_why; // set by fail()
    MonkeyHook m_monkey;
};

} // namespace pocketclinic::host
