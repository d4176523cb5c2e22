// The script player: commands become finger moves, samples, keys and frames on a PlayTarget.
#include "hosts/headless/ScriptPlayer.h"

#include "hosts/common/Jolt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pocketclinic::host {

long framesFor(float seconds)
{
    return std::lround(static_cast<double>(seconds) * 60.0);
}

namespace {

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

bool ScriptPlayer::frame()
{
    if (m_options.maxFrames >= 0 && m_frames >= m_options.maxFrames) {
        m_atLimit = true;
        return false;
    }
    m_target.runFrame();
    ++m_frames;
    return true;
}

bool ScriptPlayer::runFrames(long count)
{
    for (long i = 0; i < count; ++i)
        if (!frame()) return false;
    return true;
}

bool ScriptPlayer::fail(std::string why)
{
    m_why = std::move(why);
    return false;
}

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

bool ScriptPlayer::glide(float toX, float toY, long frames)
{
    frames = std::max(1L, frames);
    float fromX = m_fingerX, fromY = m_fingerY;
    for (long i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        m_fingerX = fromX + (toX - fromX) * t;
        m_fingerY = fromY + (toY - fromY) * t;
        m_target.touchMoved(m_fingerX, m_fingerY);
        if (!frame()) return false;
    }
    return true;
}

bool ScriptPlayer::expectSceneChild(const std::string& cls, std::string* classes)
{
    std::vector<std::string> names = m_target.sceneChildClasses();
    if (classes) *classes = joinNames(names);
    return std::find(names.begin(), names.end(), cls) != names.end();
}

bool ScriptPlayer::play(const Command& c)
{
    float x = 0, y = 0;
    switch (c.kind) {
    case CommandKind::Wait:
        return runFrames(framesFor(c.seconds));

    case CommandKind::Tap:
    case CommandKind::Press:
        if (m_fingerDown) return fail("the finger is already down");
        if (!resolve(c.place, &x, &y, nullptr)) return false;
        m_fingerDown = true;
        m_fingerX = x;
        m_fingerY = y;
        m_target.touchBegan(x, y);
        if (!frame()) return false;
        if (c.kind == CommandKind::Press) return true;
        m_fingerDown = false;
        m_target.touchEnded(x, y);
        return frame();

    case CommandKind::Move:
        if (!m_fingerDown) return fail("the finger is not down");
        if (!resolve(c.place, &x, &y, nullptr)) return false;
        return glide(x, y, framesFor(c.seconds));

    case CommandKind::Release:
        if (!m_fingerDown) return fail("the finger is not down");
        m_fingerDown = false;
        m_target.touchEnded(m_fingerX, m_fingerY);
        return frame();

    case CommandKind::Drag: {
        if (m_fingerDown) return fail("the finger is already down");
        NodeLocation from, to;
        float toX = 0, toY = 0;
        if (!resolve(c.place, &x, &y, &from) || !resolve(c.to, &toX, &toY, &to)) return false;
        if (c.place.isNode() && c.to.isNode()) {
            // Bring the dragged node's anchor onto the target point, keeping the grip offset.
            toX = x + (toX - from.anchorX);
            toY = y + (toY - from.anchorY);
        }
        m_fingerDown = true;
        m_fingerX = x;
        m_fingerY = y;
        m_target.touchBegan(x, y);
        if (!frame() || !glide(toX, toY, framesFor(c.seconds)) || !runFrames(framesFor(c.hold))) return false;
        m_fingerDown = false;
        m_target.touchEnded(m_fingerX, m_fingerY);
        return frame();
    }

    case CommandKind::Accel:
        m_target.accelerate(c.x, c.y, c.z);
        return frame();

    case CommandKind::Shake:
        for (const AccelSample& s : kJoltSamples) {
            m_target.accelerate(s.x, s.y, s.z);
            if (!frame()) return false;
        }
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

    case CommandKind::Shot: {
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
        std::string classes;
        for (long i = 0;; ++i) {
            if (expectSceneChild(c.name, &classes)) return true;
            if (i >= limit) break;
            if (!frame()) return false;
        }
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", c.seconds);
        return fail(std::string("not there after ") + seconds + " s; the running scene holds " + classes);
    }

    case CommandKind::ExpectScene: {
        std::string classes;
        if (expectSceneChild(c.name, &classes)) return true;
        return fail("the running scene holds " + classes);
    }

    case CommandKind::ExpectVisible:
    case CommandKind::ExpectHidden: {
        std::optional<NodeLocation> found = m_target.findNode(c.place);
        bool visible = found && found->visible;
        if (visible == (c.kind == CommandKind::ExpectVisible)) return true;
        if (!visible) return fail(found ? "the node is hidden" : "there is no such node");
        return fail("a visible node is there");
    }

    case CommandKind::ExpectSetting: {
        int actual = m_target.readSetting(c.name);
        if (actual == c.value) return true;
        return fail("it is " + std::to_string(actual));
    }

    case CommandKind::ExpectFile:
        if (m_target.writableFileExists(c.name)) return true;
        return fail("no such file in the writable directory");

    case CommandKind::ExpectCall: {
        std::vector<std::string> calls = m_target.bridgeCalls();
        if (std::find(calls.begin(), calls.end(), c.name) != calls.end()) return true;
        return fail("the bridge was asked for " + joinNames(calls));
    }
    case CommandKind::ExpectNoCall: {
        std::vector<std::string> calls = m_target.bridgeCalls();
        if (std::find(calls.begin(), calls.end(), c.name) == calls.end()) return true;
        return fail("the bridge was asked for " + c.name);
    }
    }
    return fail("command not implemented");
}

PlayResult ScriptPlayer::run(const Script& script)
{
    PlayResult result;
    for (const Command& c : script.commands) {
        m_why.clear();
        if (play(c)) continue;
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
