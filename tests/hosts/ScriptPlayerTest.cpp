// The script player against a recording target: event order, frame counts, finger glides,
// node-to-node drags, waits and every expectation's pass and failure message.
#include "hosts/headless/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

using namespace pocketclinic::host;

namespace {

// Takes the place of the running game. A test fills in what the game would answer (nodes, scene,
// settings, files, calls), the player drives it, and the test then reads back what arrived.
// Nothing here sends a touch or runs a frame by itself, so the log shows the player's doing alone.
class RecordingTarget : public PlayTarget {
public:
    // Events and frames go into the same list, which is what lets a test check between which
    // frames an event fell.
    std::vector<std::string> log;
    // The target's only clock: scene and missed are asked with this number, so their answers
    // change only as the player runs frames.
    long frames = 0;
    // The key has to match the description exactly: "@bed.png/0,1" and "@bed.png" are two separate
    // entries, even if a game would find the same node for both.
    std::map<std::string, NodeLocation> nodes;           // by Place::describe()
    std::function<std::string(long)> scene = [](long) { return std::string("exam_room"); }; // the id, by frame
    std::map<std::string, int> settings;
    std::vector<std::string> files, calls, shots;
    bool shotFails = false;

    // Default stream formatting keeps six significant digits, so a third of 10 is logged as
    // 3.33333. The expected strings in the tables rely on this.
    static std::string pt(float x, float y)
    {
        std::ostringstream out;
        out << x << "," << y;
        return out.str();
    }

    void runFrame() override
    {
        // Counted first, so after the first frame the scene is asked for frame 1, and 0 means that
        // none has run yet.
        ++frames;
        log.push_back("frame");
    }
    // Finger 1 logs as "began 1,2", another finger as "began.2 1,2".
    static std::string finger(const char* event, int n)
    {
        return n == 1 ? std::string(event) : std::string(event) + "." + std::to_string(n);
    }
    void touchBegan(int n, float x, float y) override { log.push_back(finger("began", n) + " " + pt(x, y)); }
    void touchMoved(int n, float x, float y) override { log.push_back(finger("moved", n) + " " + pt(x, y)); }
    void touchEnded(int n, float x, float y) override { log.push_back(finger("ended", n) + " " + pt(x, y)); }
    // Reuses pt() for z with a zero as filler, so an entry has four numbers: "accel 0 0 -1" is
    // logged as "accel 0,0,-1,0".
    void accelerate(float x, float y, float z) override { log.push_back("accel " + pt(x, y) + "," + pt(z, 0)); }
    void keyBack() override { log.push_back("back"); }
    void keyMenu() override { log.push_back("menu"); }
    void enterBackground() override { log.push_back("background"); }
    void enterForeground() override { log.push_back("foreground"); }
    bool contextComesBack = true;
    // The event is logged whether or not the context comes back; the return value alone tells the
    // player of the failure.
    bool loseContext() override
    {
        log.push_back("lose-context");
        return contextComesBack;
    }
    // A hidden node is still returned, with its visible flag false. Only a node that isn't in the
    // map gives nullopt, and this difference lets the player say "is hidden" in one case and "no
    // node" in the other.
    std::optional<NodeLocation> findNode(const Place& place) override
    {
        auto it = nodes.find(place.describe());
        if (it == nodes.end()) return std::nullopt;
        return it->second;
    }
    // Exact comparison with the scene of the current frame. sceneLabel() returns the same string
    // for use in messages.
    bool sceneIs(const std::string& id) override { return scene(frames) == id; }
    std::string sceneLabel() override { return scene(frames); }
    // Only the path is recorded and no file is written. The error pointer must not be null when
    // shotFails is set, as it is written to without a check.
    bool saveScreenshot(const std::string& path, std::string* error) override
    {
        if (shotFails) {
            *error = "no pixels";
            return false;
        }
        shots.push_back(path);
        return true;
    }
    // A key that was never written reads as 0. The count() check keeps the lookup from inserting
    // the key, which operator[] would do.
    int readSetting(const std::string& key) override { return settings.count(key) ? settings[key] : 0; }
    // Leaves no trace in the log, so a script that only sets and checks settings has an empty
    // summary.
    void writeSetting(const std::string& key, int value) override { settings[key] = value; }
    bool writableFileExists(const std::string& name) override
    {
        return std::find(files.begin(), files.end(), name) != files.end();
    }
    std::vector<std::string> bridgeCalls() override { return calls; }
    // Assets missed, by frame: the game asks for a file as a frame builds a scene.
    std::function<size_t(long)> missed = [](long) { return size_t(0); };
    // A running total and not the misses of one frame: once a function given by a test has gone up
    // to 1, it stays there.
    size_t assetsMissed() override { return missed(frames); }

    // The log without "frame" entries, and the frames between events collapsed into "frame×N".
    std::string summary() const
    {
        std::string out;
        long run = 0;
        // Writes out the frames counted so far and starts the count again.
        auto flush = [&] {
            // Two events with no frame between them come out side by side, as in "began 0,0;
            // began.2 5,5; ", which is how the tests tell that both fell into the same gap.
            if (run == 0) return;
            out += run == 1 ? "frame; " : "frame x" + std::to_string(run) + "; ";
            run = 0;
        };
        for (const auto& e : log) {
            if (e == "frame") {
                ++run;
                continue;
            }
            // The pending frames ran before this event, so they have to be written before it.
            flush();
            out += e + "; ";
        }
        // Frames after the last event are still pending when the loop ends. A plain "wait 0.5"
        // consists of nothing else and would give an empty summary without this.
        flush();
        return out;
    }
};

// A text that doesn't parse fails the test here with the parser's message, and an empty script is
// returned so that the caller never looks into an empty optional.
Script parse(const std::string& text)
{
    ParseError error;
    std::optional<Script> script = parseScript(text, "t.play", &error);
    EXPECT_TRUE(script) << error.message;
    return script ? *script : Script{};
}

// Each call makes a new player, while the target belongs to the caller and keeps its log and frame
// count. The script is always named "t.play", the name that the expected messages begin with.
PlayResult play(RecordingTarget& target, const std::string& text, PlayOptions options = {})
{
    ScriptPlayer player(target, options);
    return player.run(parse(text));
}

// At 60 frames a second, 0.05 s is three frames, so a move from 0,0 to 30,60 goes by 10,20 and
// 20,40. In the drag with a hold of 0.1 s, the last step's own frame and six frames of holding
// make "frame x7". Shake ends on 0,0,-1 so that the device is left at rest.
TEST(ScriptPlayer, InputCommandsDeliverTheirEventsThenAFrame)
{
    struct Case {
        const char* script;
        // The full summary of the target, compared as a whole, so an extra event or frame fails
        // the row as surely as a missing one.
        const char* events;
    } cases[] = {
        {"tap 10 20", "began 10,20; frame; ended 10,20; frame; "},
        {"press 10 20\nrelease", "began 10,20; frame; ended 10,20; frame; "},
        {"press 0 0\nmove 30 60 0.05\nrelease",
         "began 0,0; frame; moved 10,20; frame; moved 20,40; frame; moved 30,60; frame; ended 30,60; frame; "},
        // a zero-time move still moves, in one frame
        {"press 0 0\nmove 5 5 0\nrelease", "began 0,0; frame; moved 5,5; frame; ended 5,5; frame; "},
        {"drag 0 0 0 10 0.05 0.1",
         "began 0,0; frame; moved 0,3.33333; frame; moved 0,6.66667; frame; moved 0,10; frame x7; "
         "ended 0,10; frame; "},
        {"wait 0.5", "frame x30; "},
        {"wait 0", ""},
        {"accel 0.5 -0.25 -1", "accel 0.5,-0.25,-1,0; frame; "},
        {"shake", "accel 2,0,-1,0; frame; accel -2,0,-1,0; frame; accel 0,0,-1,0; frame; "},
        {"key back\nkey menu", "back; frame; menu; frame; "},
        {"background\nforeground\nlose-context", "background; frame; foreground; frame; lose-context; frame; "},
        {"set setting A 3\nexpect setting A 3\nshot x", ""},
    };
    for (const auto& c : cases) {
        // A new target for each row, since the log and the settings would otherwise carry over.
        RecordingTarget target;
        PlayResult result = play(target, c.script);
        EXPECT_EQ(result.status, PlayResult::Status::Passed) << c.script << "\n" << result.message;
        EXPECT_EQ(target.summary(), c.events) << "script:\n" << c.script;
        // The player keeps its own frame count for the result; it has to agree with the frames
        // that the target really saw.
        EXPECT_EQ(result.frames, target.frames) << c.script;
    }
}

TEST(ScriptPlayer, DefaultTimesAreFramesOfASixtiethOfASecond)
{
    RecordingTarget target;
    ASSERT_EQ(play(target, "press 0 0\nmove 9 9\nrelease").status, PlayResult::Status::Passed);
    // One frame after the press, 0.3 × 60 = 18 for the glide, and one after the release.
    EXPECT_EQ(target.frames, 1 + 18 + 1); // move: 0.3 s
    RecordingTarget dragTarget;
    ASSERT_EQ(play(dragTarget, "drag 0 0 9 9").status, PlayResult::Status::Passed);
    // One frame after the finger goes down, 0.5 × 60 = 30 for the glide, and one after it lifts.
    EXPECT_EQ(dragTarget.frames, 1 + 30 + 1); // drag: 0.5 s, no hold
}

TEST(ScriptPlayer, NodePlacesResolveToTheNodesPoint)
{
    RecordingTarget target;
    // The first pair is the point to touch, the second the node's anchor. The anchors are 0,0
    // here, so a tap that used the anchor by mistake would show up in the summary.
    target.nodes["@bed.png/0,1"] = {40, 300, 0, 0, true};
    target.nodes["#101"] = {160, 240, 0, 0, true};
    ASSERT_EQ(play(target, "tap @bed.png/0,1\ntap #101").status, PlayResult::Status::Passed);
    EXPECT_EQ(target.summary(), "began 40,300; frame; ended 40,300; frame; began 160,240; frame; ended 160,240; frame; ");
}

TEST(ScriptPlayer, DragFromNodeToNodeBringsTheAnchorOntoTheTarget)
{
    RecordingTarget target;
    // The tool is gripped at its top (100, 130) while its anchor sits at (100, 100); the mouth is at (200, 300).
    target.nodes["@thermometer.png/0.5,1"] = {100, 130, 100, 100, true};
    // The target's anchor differs from its point on purpose, so that the result shows which of the
    // two the drag aims at.
    target.nodes["#7"] = {200, 300, 190, 290, true};
    ASSERT_EQ(play(target, "drag @thermometer.png/0.5,1 #7 0.05").status, PlayResult::Status::Passed);
    EXPECT_EQ(target.log.back(), "frame");
    // The finger grips the tool 30 above its anchor (130 - 100) and keeps that offset: 200,300
    // plus 0,30 is 200,330. Aiming at the target's anchor would have ended at 200,320 or 190,320.
    // The frame after the lift is the last entry, so the lift is the one before it.
    EXPECT_EQ(target.log[target.log.size() - 2], "ended 200,330");

    // To a plain point the finger itself goes there.
    RecordingTarget toPoint;
    toPoint.nodes["@thermometer.png/0.5,1"] = {100, 130, 100, 100, true};
    ASSERT_EQ(play(toPoint, "drag @thermometer.png/0.5,1 200 300 0.05").status, PlayResult::Status::Passed);
    // With no node at the end, the grip offset isn't added: the finger stops on the coordinates as
    // written.
    EXPECT_EQ(toPoint.log[toPoint.log.size() - 2], "ended 200,300");
}

TEST(ScriptPlayer, WaitSceneRunsFramesUntilTheSceneShowsUp)
{
    RecordingTarget target;
    // The scene changes at frame 12, well inside the limit of 1 s, which is 60 frames.
    target.scene = [](long frame) { return std::string(frame < 12 ? "(transition)" : "door"); };
    PlayResult result = play(target, "wait-scene door 1\nexpect scene door");
    EXPECT_EQ(result.status, PlayResult::Status::Passed) << result.message;
    // The wait stops at the first frame that shows the scene and doesn't use up its time; the
    // expectation after it runs no frames.
    EXPECT_EQ(target.frames, 12);

    RecordingTarget already;
    EXPECT_EQ(play(already, "wait-scene exam_room").status, PlayResult::Status::Passed);
    // The scene is looked at before any frame is run, so a wait for the current scene costs
    // nothing.
    EXPECT_EQ(already.frames, 0);
}

// With endPastMissedAsset the script ends, passed, at the first scene waited for after a miss;
// a miss before the script's first scene (a preload at start) or none plays the whole script.
TEST(ScriptPlayer, EndsPastTheSceneThatMissedAnAsset)
{
    // The last line can't hold, as no frame shows a scene Z. A run that fails there has played
    // everything, and a run that passes must have ended earlier.
    const std::string script = "wait-scene A 1\nwait 0.5\nwait-scene B 1\nwait 0.5\nwait-scene C 1\nwait 0.5\n"
                               "expect scene Z";
    auto sceneByFrame = [](long frame) { return std::string(frame < 30 ? "A" : frame < 60 ? "B" : "C"); };
    struct Case {
        const char* name;
        long missFrame; // the frame from which one asset is missed (-1: never)
        bool endsEarly;
        int endLine;
    };
    const Case cases[] = {
        {"missed in A", 10, true, 3},
        {"missed in B", 40, true, 5},
        {"missed before the first scene", 0, false, 0},
        {"never missed", -1, false, 0},
    };
    for (const Case& c : cases) {
        RecordingTarget target;
        target.scene = sceneByFrame;
        // The test for -1 is needed, as every frame number is greater than that and the row would
        // miss an asset from the start.
        target.missed = [&](long frame) { return size_t(c.missFrame >= 0 && frame >= c.missFrame ? 1 : 0); };
        PlayOptions options;
        options.endPastMissedAsset = true;
        PlayResult result = play(target, script, options);
        if (c.endsEarly) {
            EXPECT_EQ(result.status, PlayResult::Status::Passed) << c.name << ": " << result.message;
            // A run cut short counts as passed, so the message is the only sign that the later
            // lines weren't played.
            EXPECT_EQ(result.message, "ended at line " + std::to_string(c.endLine) + ", past the scene that missed an asset")
                << c.name;
        } else {
            // Played to the last line, whose expectation fails.
            EXPECT_EQ(result.status, PlayResult::Status::Failed) << c.name;
            EXPECT_NE(result.message.find("t.play:7:"), std::string::npos) << c.name << ": " << result.message;
        }
    }
    // Without the option a miss changes nothing.
    RecordingTarget target;
    target.scene = sceneByFrame;
    // The same miss as in the first row, at frame 10, but with default options.
    target.missed = [](long frame) { return size_t(frame >= 10 ? 1 : 0); };
    EXPECT_EQ(play(target, script).status, PlayResult::Status::Failed);
}

// A glide sends its first step before the next frame and each later one in the gap after a frame.
// When the script ends, a step may thus stand last with no frame behind it, like "moved.2 0,20".
// The time 0.033 s rounds to two frames. For the two background drags, one frame of glide and two
// of holding make "frame x3", and with the frame before and the two after, that fills the six
// frames of "wait 0.1".
TEST(ScriptPlayer, FingersAreDownTogetherAndGlideInTheSameFrames)
{
    struct Case {
        const char* script;
        const char* events;
    } cases[] = {
        // two fingers down at once, lifted in the other order
        {"press 1 1\npress 2 2 finger 2\nrelease\nrelease finger 2",
         "began 1,1; frame; began.2 2,2; frame; ended 1,1; frame; ended.2 2,2; frame; "},
        // a background glide advances with the frames the next commands run
        {"press 0 0 finger 2\nmove 0 30 0.05 finger 2 &\nwait 0.05\nrelease finger 2",
         "began.2 0,0; frame; moved.2 0,10; frame; moved.2 0,20; frame; moved.2 0,30; frame; ended.2 0,30; frame; "},
        // two glides in the same frames; the waiting one ends the command, the other goes on
        {"press 0 0\npress 0 0 finger 2\nmove 0 20 0.05 finger 2 &\nmove 20 0 0.033",
         "began 0,0; frame; began.2 0,0; frame; moved.2 0,6.66667; moved 10,0; frame; moved 20,0; "
         "moved.2 0,13.3333; frame; moved.2 0,20; "},
        // two background drags of one length lift after the same frame
        {"drag 0 0 0 10 0 0.033 finger 1 &\ndrag 5 5 5 10 0 0.033 finger 2 &\nwait 0.1",
         "began 0,0; began.2 5,5; frame; moved 0,10; moved.2 5,10; frame x3; ended 0,10; ended.2 5,10; frame x2; "},
        // a waiting drag with the same times as a background one lifts in the same gap
        {"drag 0 0 0 10 0 0 finger 1 &\ndrag 5 5 5 10 0 0 finger 2",
         "began 0,0; began.2 5,5; frame; moved 0,10; moved.2 5,10; frame; ended 0,10; ended.2 5,10; frame; "},
        // steps still running when the script ends are dropped
        {"press 0 0\nmove 0 60 1 &\nwait 0.033", "began 0,0; frame; moved 0,1; frame; moved 0,2; frame; moved 0,3; "},
    };
    for (const auto& c : cases) {
        RecordingTarget target;
        PlayResult result = play(target, c.script);
        EXPECT_EQ(result.status, PlayResult::Status::Passed) << c.script << "\n" << result.message;
        EXPECT_EQ(target.summary(), c.events) << "script:\n" << c.script;
    }
}

// A message is built from the script name, the line, the command's source and the reason. It is
// compared in full, so these rows fix the wording as well as the cause.
TEST(ScriptPlayer, FailuresStopTheRunAndNameTheLine)
{
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 0\nrelease", "t.play:2: release: finger 1 is not down"},
        {"press 1 1\ntap 2 2", "t.play:2: tap 2 2: finger 1 is already down"},
        {"move 1 1", "t.play:1: move 1 1: finger 1 is not down"},
        {"press 1 1 finger 3\ndrag 0 0 5 5 finger 3", "t.play:2: drag 0 0 5 5 finger 3: finger 3 is already down"},
        {"press 1 1\nrelease finger 2", "t.play:2: release finger 2: finger 2 is not down"},
        {"press 1 1\nmove 5 5 1 &\nrelease", "t.play:3: release: finger 1 is still busy with line 2"},
        {"drag 1 1 5 5 1 finger 2 &\nmove 2 2 finger 2", "t.play:2: move 2 2 finger 2: finger 2 is still busy with line 1"},
        {"tap @nothing.png", "t.play:1: tap @nothing.png: no visible node @nothing.png in the running scene"},
        {"tap #5", "t.play:1: tap #5: no node #5 in the running scene"},
        {"tap #9", "t.play:1: tap #9: node #9 is hidden"},
        {"wait-scene result 0.1", "t.play:1: wait-scene result 0.1: not there after 0.1 s; the running scene is exam_room"},
        {"expect scene result", "t.play:1: expect scene result: the running scene is exam_room"},
        {"expect visible @gone.png", "t.play:1: expect visible @gone.png: there is no such node"},
        {"expect visible #9", "t.play:1: expect visible #9: the node is hidden"},
        {"expect hidden @star.png", "t.play:1: expect hidden @star.png: a visible node is there"},
        {"expect onscreen @gone.png", "t.play:1: expect onscreen @gone.png: there is no such node"},
        {"expect onscreen #9", "t.play:1: expect onscreen #9: the node is hidden"},
        {"expect onscreen @cut.png",
         "t.play:1: expect onscreen @cut.png: the node reaches out of the window: it covers (-12, 40)-(28, 80.5)"},
        {"expect reachable @out.png", "t.play:1: expect reachable @out.png: the point is out of the window: it is at (-3, 60)"},
        {"expect reachable #9", "t.play:1: expect reachable #9: the node is hidden"},
        {"expect setting CAKE_PICTURE 1", "t.play:1: expect setting CAKE_PICTURE 1: it is 0"},
        {"expect file 0.png", "t.play:1: expect file 0.png: no such file in the writable directory"},
        {"expect call showMoreApp", "t.play:1: expect call showMoreApp: the bridge was asked for showExitConfirmDlg"},
        {"expect call showExitConfirmDlg 2",
         "t.play:1: expect call showExitConfirmDlg 2: asked 1 times; the bridge was asked for showExitConfirmDlg"},
        {"expect call showMoreApp 1", "t.play:1: expect call showMoreApp 1: asked 0 times; the bridge was asked for showExitConfirmDlg"},
        {"lose-context", "t.play:1: lose-context: no GL context could be made again"},
    };
    for (const auto& c : cases) {
        RecordingTarget target;
        // Visible is false: the node exists but can't be tapped or expected to be visible.
        target.nodes["#9"] = {1, 1, 1, 1, false};
        target.nodes["@star.png"] = {1, 1, 1, 1, true};
        // After the visible flag come the box that the node covers, left and bottom first, and
        // whether it lies wholly in the window. This box starts at x = -12, so it doesn't.
        target.nodes["@cut.png"] = {8, 60, 8, 60, true, -12, 40, 28, 80.5f, false};
        // The same box, but the point itself is at x = -3, and the last flag says that a finger
        // can't reach it.
        target.nodes["@out.png"] = {-3, 60, 8, 60, true, -12, 40, 28, 80.5f, false, false};
        // A single call on record makes the counts in the messages come out as 1 for this name and
        // 0 for another.
        target.calls = {"showExitConfirmDlg"};
        // Set for all rows, but only the row with lose-context ever asks for it.
        target.contextComesBack = false;
        // The extra command is a marker: "back" gets into the log only if the player goes on after
        // the failing line.
        PlayResult result = play(target, std::string(c.script) + "\nkey back");
        EXPECT_EQ(result.status, PlayResult::Status::Failed) << c.script;
        EXPECT_EQ(result.message, c.message) << c.script;
        EXPECT_EQ(std::count(target.log.begin(), target.log.end(), "back"), 0) << "ran past the failure: " << c.script;
    }
}

TEST(ScriptPlayer, ExpectationsThatHoldPass)
{
    RecordingTarget target;
    target.nodes["#9"] = {1, 1, 1, 1, false};
    // The members left out take their defaults. The onscreen expectation below passes with them,
    // so a node counts as wholly in the window unless a test says otherwise.
    target.nodes["@star.png"] = {1, 1, 1, 1, true};
    target.settings["CAKE_PICTURE"] = 2;
    target.files = {"1.png"};
    target.calls = {"showLoadingIndicator", "saveToAlbumWithFile"};
    // The box reaches out to x = -20 and the onscreen flag is false, yet the point can be touched:
    // reachable asks about the point alone.
    target.nodes["@edge.png"] = {10, 10, 10, 10, true, -20, 0, 40, 20, false, true};
    // Hidden holds for a node that is invisible and for one that doesn't exist. A setting never
    // written counts as 0. A call without a count needs to have been made at least once, and with
    // 0 it must not have been made at all.
    PlayResult result = play(target, "expect scene exam_room\nexpect visible @star.png\nexpect onscreen @star.png\n"
                                     "expect reachable @edge.png\n"
                                     "expect hidden #9\n"
                                     "expect hidden @gone.png\nexpect setting CAKE_PICTURE 2\nexpect setting Other 0\n"
                                     "expect file 1.png\nexpect call saveToAlbumWithFile\n"
                                     "expect call saveToAlbumWithFile 1\nexpect call showMoreApp 0");
    EXPECT_EQ(result.status, PlayResult::Status::Passed) << result.message;
}

TEST(ScriptPlayer, ShotsGoToTheShotsDirectory)
{
    RecordingTarget target;
    // The options are the shots directory and the frame limit. A shot runs no frames, so the limit
    // plays no part here.
    EXPECT_EQ(play(target, "shot title\nshot end", {"out/shots", -1}).status, PlayResult::Status::Passed);
    // The path is the directory, a slash, the name from the script and ".png", in the order of the
    // script.
    EXPECT_EQ(target.shots, (std::vector<std::string>{"out/shots/title.png", "out/shots/end.png"}));

    RecordingTarget none;
    EXPECT_EQ(play(none, "shot title").status, PlayResult::Status::Passed);
    // With no directory given, the target isn't asked for a picture at all and the command still
    // passes, so a script with shots can be played just for its checks.
    EXPECT_TRUE(none.shots.empty());

    RecordingTarget failing;
    failing.shotFails = true;
    PlayResult result = play(failing, "shot title", {"out", -1});
    EXPECT_EQ(result.status, PlayResult::Status::Failed);
    // The reason given by the target is added to the player's own text, so the cause of a failed
    // write isn't lost.
    EXPECT_EQ(result.message, "t.play:1: shot title: cannot write the shot: no pixels");
}

TEST(ScriptPlayer, FrameLimitStopsTheRunWhereItIs)
{
    RecordingTarget target;
    PlayResult result = play(target, "wait 0.05\npress 1 1\nwait 1\nrelease", {"", 10});
    // A status of its own, so a caller can tell a run that was cut off from one that passed or
    // failed.
    EXPECT_EQ(result.status, PlayResult::Status::FrameLimit);
    EXPECT_EQ(result.frames, 10);
    EXPECT_EQ(target.frames, 10);
    EXPECT_EQ(result.message, "t.play:3: wait 1: stopped at the frame limit (10 frames)");

    RecordingTarget plain;
    ScriptPlayer player(plain, {"", 4});
    // The limit also holds for frames run directly, without a script. False says that fewer than
    // the 6 asked for were run, here 4.
    EXPECT_FALSE(player.runFrames(6));
    EXPECT_EQ(plain.frames, 4);
}

} // namespace
