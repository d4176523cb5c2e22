// The script player: commands become finger moves, samples, keys and frames on a PlayTarget.
#include "hosts/headless/ScriptPlayer.h"

#include "hosts/common/Jolt.h"
#include "game/scenekit/ParentalGate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pocketclinic::host {

// The float is widened to double before rounding, and halves round away from zero: 0.3 s gives 18
// frames, while 0.008 s (0.48 of a frame) gives 0. Callers that need at least one frame must see
// to that themselves, as addGlide does.
long framesFor(float seconds)
{
    return std::lround(static_cast<double>(seconds) * 60.0);
}

namespace {

// An empty list reads "nothing", so that the failure message built around it still makes a
// sentence.
std::string joinNames(const std::vector<std::string>& names)
{
    if (names.empty()) return "nothing";
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

} // namespace

// Both script commands and runFrames come through here, so the limit covers the player's whole
// life. It is tested before the frame runs: maxFrames = 0 lets none through. m_atLimit is what
// tells run() that a false result means the limit and not a failed command.
bool ScriptPlayer::frame()
{
    if (m_options.maxFrames >= 0 && m_frames >= m_options.maxFrames) {
        m_atLimit = true;
        return false;
    }
    m_target.runFrame();
    ++m_frames;
    // Each finger's next step comes after the frame, so the frame after it sees that step.
    for (int i = 0; i < kMaxFingers; ++i) {
        Finger& f = m_fingers[i];
        // One step per finger per frame, so that gliding fingers advance together. The index moves
        // on before the step is delivered, and busy() turns false with the last one.
        if (f.busy()) deliver(i + 1, f.steps[f.next++]);
    }
    return true;
}

// Keeps the finger's record in step with what the target was told; the caller has already advanced
// `next`. A Hold sends no event, so the finger just rests for a frame.
void ScriptPlayer::deliver(int finger, const Step& step)
{
    Finger& f = m_fingers[finger - 1];
    switch (step.kind) {
    case Step::Kind::Hold:
        return;
    case Step::Kind::Began:
        f.down = true;
        f.x = step.x;
        f.y = step.y;
        m_target.touchBegan(finger, f.x, f.y);
        return;
    case Step::Kind::Moved:
        f.x = step.x;
        f.y = step.y;
        m_target.touchMoved(finger, f.x, f.y);
        return;
    case Step::Kind::Ended:
        f.down = false;
        // Lifts at the recorded position and not at the step's own, so the release falls exactly
        // where the last move left the finger.
        m_target.touchEnded(finger, f.x, f.y);
        return;
    }
}

bool ScriptPlayer::runFrames(long count)
{
    for (long i = 0; i < count; ++i)
        if (!frame()) return false;
    return true;
}

// Returns false so that a caller can record the reason and give up in one statement.
bool ScriptPlayer::fail(std::string why)
{
    m_why = std::move(why);
    return false;
}

// A point is passed through as it stands and leaves `node` untouched; a node place must exist and
// be visible. On failure the outputs keep their old values and m_why holds the reason.
bool ScriptPlayer::resolve(const Place& place, float* x, float* y, NodeLocation* node)
{
    if (!place.isNode()) {
        *x = place.x;
        *y = place.y;
        return true;
    }
    std::optional<NodeLocation> found = m_target.findNode(place);
    if (!found) return fail("no " + std::string(place.kind == Place::Kind::Tag ? "node " : "visible node ") +
                            place.describe() + " in the running scene");
    if (!found->visible) return fail("node " + place.describe() + " is hidden");
    *x = found->x;
    *y = found->y;
    if (node) *node = *found;
    return true;
}

void ScriptPlayer::addGlide(std::vector<Step>& steps, float fromX, float fromY, float toX, float toY, long frames)
{
    // A glide of zero frames becomes a single jump to the target. Without this a `move` of zero
    // seconds would have no steps, and playTouch reads the first one unconditionally.
    frames = std::max(1L, frames);
    // Starts at 1 because the finger is already at the start point, and ends at t = 1, on the
    // target. From 0 to 30 in 3 frames gives moves to 10, 20 and 30.
    for (long i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        steps.push_back({Step::Kind::Moved, fromX + (toX - fromX) * t, fromY + (toY - fromY) * t});
    }
}

// Works out the whole list of steps before changing the finger, so a command that fails here sends
// no event. Places are looked up once, at the start: a node that moves during the glide is not
// followed.
bool ScriptPlayer::playTouch(const Command& c)
{
    Finger& f = m_fingers[c.finger - 1];
    const std::string name = "finger " + std::to_string(c.finger);
    if (f.busy()) return fail(name + " is still busy with line " + std::to_string(f.line));
    bool wantsDown = c.kind == CommandKind::Move || c.kind == CommandKind::Release;
    if (wantsDown && !f.down) return fail(name + " is not down");
    if (!wantsDown && f.down) return fail(name + " is already down");

    std::vector<Step> steps;
    float x = 0, y = 0;
    switch (c.kind) {
    case CommandKind::Tap:
    case CommandKind::Press:
        if (!resolve(c.place, &x, &y, nullptr)) return false;
        steps.push_back({Step::Kind::Began, x, y});
        if (c.kind == CommandKind::Tap) steps.push_back({Step::Kind::Ended, x, y});
        break;
    case CommandKind::Move:
        if (!resolve(c.place, &x, &y, nullptr)) return false;
        addGlide(steps, f.x, f.y, x, y, framesFor(c.seconds));
        break;
    case CommandKind::Release:
        steps.push_back({Step::Kind::Ended, f.x, f.y});
        break;
    case CommandKind::Drag: {
        NodeLocation from, to;
        float toX = 0, toY = 0;
        if (!resolve(c.place, &x, &y, &from) || !resolve(c.to, &toX, &toY, &to)) return false;
        // With the grip at x = 110, the dragged anchor at 100 and the target at 300, the finger
        // ends at 110 + (300 - 100) = 310, which puts the anchor on 300. If either end is a plain
        // point, the finger itself goes to the target.
        if (c.place.isNode() && c.to.isNode()) {
            // Bring the dragged node's anchor onto the target point, keeping the grip offset.
            toX = x + (toX - from.anchorX);
            toY = y + (toY - from.anchorY);
        }
        steps.push_back({Step::Kind::Began, x, y});
        addGlide(steps, x, y, toX, toY, framesFor(c.seconds));
        // The steps added by resize are default ones, and a default Step is a Hold: 0.1 s adds 6
        // frames of rest before the release.
        steps.resize(steps.size() + static_cast<size_t>(framesFor(c.hold)));
        steps.push_back({Step::Kind::Ended, toX, toY});
        break;
    }
    default:
        return fail("not a touch command");
    }

    f.steps = std::move(steps);
    f.line = c.line;
    // Step 0 goes out right now, so the frames carry on from step 1.
    f.next = 1;
    deliver(c.finger, f.steps[0]);
    // No frame runs here, so the next command can start another finger before the game sees this
    // one's first step.
    if (c.background) return true;
    while (f.busy())
        if (!frame()) return false;
    // The loop ends with the last step delivered but not yet seen by the game; this frame shows
    // it. A list of N steps thus takes N frames: 1 for a press, 2 for a tap.
    return frame();
}

// Carries out one command. False means either that m_why holds a reason or that the frame limit
// was hit, in which case m_why stays empty.
bool ScriptPlayer::play(const Command& c)
{
    switch (c.kind) {
    case CommandKind::Wait:
        return runFrames(framesFor(c.seconds));

    case CommandKind::Tap:
    case CommandKind::Press:
    case CommandKind::Move:
    case CommandKind::Release:
    case CommandKind::Drag:
        return playTouch(c);

    case CommandKind::Accel:
        m_target.accelerate(c.x, c.y, c.z);
        return frame();

    case CommandKind::Shake:
        for (const AccelSample& s : kJoltSamples) {
            m_target.accelerate(s.x, s.y, s.z);
            if (!frame()) return false;
        }
        // Ends on the rest sample, so that the last jolt is not the latest reading the game has.
        m_target.accelerate(kRestSample.x, kRestSample.y, kRestSample.z);
        return frame();

    case CommandKind::KeyBack:
        m_target.keyBack();
        return frame();
    case CommandKind::KeyMenu:
        m_target.keyMenu();
        return frame();
    case CommandKind::Background:
        m_target.enterBackground();
        return frame();
    case CommandKind::Foreground:
        m_target.enterForeground();
        return frame();
    case CommandKind::LoseContext:
        if (!m_target.loseContext()) return fail("no GL context could be made again");
        return frame();

    case CommandKind::AnswerGate: {
        // Taps the gate's keys as a grown-up who read the question does (or one digit off).
        std::string answer = m_target.parentGateAnswer();
        if (answer.empty()) return fail("no parental gate shows");
        // Only the last digit changes, and 9 wraps to 0, so the length stays the same: "42"
        // becomes "43" and "19" becomes "10".
        if (c.value) answer.back() = char('0' + (answer.back() - '0' + 1) % 10);
        for (char digit : answer) {
            // A default Command uses finger 1 and waits for its steps, so each key is released
            // before the next is pressed. Finger 1 must be up and idle when this starts.
            Command tap;
            tap.kind = CommandKind::Tap;
            tap.line = c.line;
            tap.place.kind = Place::Kind::Tag;
            // The keys carry consecutive tags, so the digit is the offset from the tag of key 0.
            tap.place.tag = clinic::kit::ParentalGate::kKeyTag + (digit - '0');
            if (!playTouch(tap)) return false;
        }
        return true;
    }

    case CommandKind::Shot: {
        // Without a folder the command passes, so the same script can run with or without shots.
        if (m_options.shotsDir.empty()) return true;
        std::string error;
        if (!m_target.saveScreenshot(m_options.shotsDir + "/" + c.name + ".png", &error))
            return fail("cannot write the shot: " + error);
        return true;
    }

    case CommandKind::SetSetting:
        m_target.writeSetting(c.name, c.value);
        return true;

    case CommandKind::WaitScene: {
        long limit = framesFor(c.seconds);
        // The scene is checked before the first frame and again after each one: 5 s means up to
        // 300 frames and 301 checks, and 0 s is a single check with no frame.
        for (long i = 0;; ++i) {
            if (m_target.sceneIs(c.name)) return true;
            if (i >= limit) break;
            if (!frame()) return false;
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", c.seconds);
        return fail(std::string("not there after ") + seconds + " s; the running scene is " + m_target.sceneLabel());
    }

    case CommandKind::ExpectScene:
        if (m_target.sceneIs(c.name)) return true;
        return fail("the running scene is " + m_target.sceneLabel());

    case CommandKind::ExpectVisible:
    case CommandKind::ExpectHidden: {
        std::optional<NodeLocation> found = m_target.findNode(c.place);
        bool visible = found && found->visible;
        // A missing node counts as hidden, so `expect hidden` passes for it too.
        if (visible == (c.kind == CommandKind::ExpectVisible)) return true;
        if (!visible) return fail(found ? "the node is hidden" : "there is no such node");
        return fail("a visible node is there");
    }

    case CommandKind::ExpectOnscreen:
    case CommandKind::ExpectReachable: {
        std::optional<NodeLocation> found = m_target.findNode(c.place);
        if (!found) return fail("there is no such node");
        if (!found->visible) return fail("the node is hidden");
        // Reachable asks only for the place's point, onscreen for the whole box. A node covering x
        // from -40 to 60 with its point at the centre, x = 10, is reachable but not onscreen.
        if (c.kind == CommandKind::ExpectReachable) {
            if (found->pointOnScreen) return true;
            char point[64];
            std::snprintf(point, sizeof point, "(%g, %g)", found->x, found->y);
            return fail(std::string("the point is out of the window: it is at ") + point);
        }
        if (found->onScreen) return true;
        char box[96];
        std::snprintf(box, sizeof box, "(%g, %g)-(%g, %g)", found->left, found->bottom, found->right, found->top);
        return fail(std::string("the node reaches out of the window: it covers ") + box);
    }

    case CommandKind::ExpectUnreachable: {
        std::optional<NodeLocation> found = m_target.findNode(c.place);
        // The exact opposite of ExpectReachable: a missing node, a hidden one or a point outside
        // the window all pass.
        if (!found || !found->visible || !found->pointOnScreen) return true;
        char point[64];
        std::snprintf(point, sizeof point, "(%g, %g)", found->x, found->y);
        return fail(std::string("a finger can take it at ") + point);
    }

    case CommandKind::ExpectSetting: {
        int actual = m_target.readSetting(c.name);
        if (actual == c.value) return true;
        return fail("it is " + std::to_string(actual));
    }

    case CommandKind::ExpectFile:
        if (m_target.writableFileExists(c.name)) return true;
        return fail("no such file in the writable directory");

    case CommandKind::Monkey: {
        // Calling an empty std::function would throw, so a player without a hook fails the command
        // instead.
        if (!m_monkey) return fail("this player has no monkey");
        std::string why;
        if (!m_monkey(c, &why)) return fail(why);
        return true;
    }

    case CommandKind::ExpectCall: {
        std::vector<std::string> calls = m_target.bridgeCalls();
        long count = std::count(calls.begin(), calls.end(), c.name);
        // A negative value asks for at least one call; otherwise the count must match exactly, so
        // 0 means the method was not asked for.
        if (c.value < 0 ? count > 0 : count == c.value) return true;
        if (c.value < 0) return fail("the bridge was asked for " + joinNames(calls));
        return fail("asked " + std::to_string(count) + " times; the bridge was asked for " + joinNames(calls));
    }
    }
    // Reached only by a kind without a case above, so a newly added command fails loudly until it
    // is handled.
    return fail("command not implemented");
}

// Stops at the first command that does not succeed. The frame count is not reset here, so
// result.frames includes frames run earlier by this player.
PlayResult ScriptPlayer::run(const Script& script)
{
    PlayResult result;
    // Assets missed by the time the script's first scene was there (-1: not there yet).
    long missedAtStart = -1;
    for (const Command& c : script.commands) {
        m_why.clear();
        // Read before the command runs, so assets missed while a scene is being waited for count
        // at the next wait, once that scene has had its turn. With 2 missed before the first wait
        // and 3 before a later one, the script ends at that later one.
        const long missedBefore = long(m_target.assetsMissed());
        if (play(c)) {
            if (c.kind != CommandKind::WaitScene || !m_options.endPastMissedAsset) continue;
            if (missedAtStart < 0) {
                missedAtStart = missedBefore;
            } else if (missedBefore > missedAtStart) {
                result.frames = m_frames;
                result.message = "ended at line " + std::to_string(c.line) + ", past the scene that missed an asset";
                return result;
            }
            continue;
        }
        result.frames = m_frames;
        std::string where = script.name + ":" + std::to_string(c.line) + ": " + c.source;
        if (m_atLimit) {
            result.status = PlayResult::Status::FrameLimit;
            result.message = where + ": stopped at the frame limit (" + std::to_string(m_frames) + " frames)";
        } else {
            result.status = PlayResult::Status::Failed;
            result.message = where + ": " + m_why;
        }
        return result;
    }
    result.frames = m_frames;
    return result;
}

} // namespace pocketclinic::host
