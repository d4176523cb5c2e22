// What the script player drives: the game running in a host, seen through the few operations a
// play script needs. The engine-backed implementation is EngineTarget; tests use a recording fake.
#pragma once

#include "hosts/headless/PlayScript.h"

#include <optional>
#include <string>
#include <vector>

namespace pocketclinic::host {

// A node found for a place, in design units (origin bottom-left).
struct NodeLocation {
    float x = 0, y = 0;             // the place's point of the node (fractions of its content size)
    float anchorX = 0, anchorY = 0; // the node's anchor point
    bool visible = true;            // it and all its ancestors are visible
    // The node's content box in the window (design units), and whether the window holds all of it.
    float left = 0, bottom = 0, right = 0, top = 0;
    bool onScreen = true;
    bool pointOnScreen = true;      // whether the window holds the place's point (x, y)
};

class PlayTarget {
public:
    virtual ~PlayTarget() = default;

    // Runs one frame of 1/60 s.
    virtual void runFrame() = 0;

    // A finger (1..kMaxFingers; finger N is the engine's touch id N - 1, so finger 1 is the one
    // finger a mouse gives), in design units; the target converts to the view's pixels.
    virtual void touchBegan(int finger, float x, float y) = 0;
    virtual void touchMoved(int finger, float x, float y) = 0;
    virtual void touchEnded(int finger, float x, float y) = 0;

    virtual void accelerate(float x, float y, float z) = 0; // one sample, in g
    virtual void keyBack() = 0;
    virtual void keyMenu() = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // Destroys and re-creates the GL context, then runs the game's native initialisation again.
    // False when no new context could be made (nothing can be drawn any more).
    virtual bool loseContext() = 0;

    // A node place (name, picture or tag) in the running scene; nothing when there is none.
    // Picture places only see visible nodes; name and tag places see any node and report its
    // visibility.
    virtual std::optional<NodeLocation> findNode(const Place& place) = 0;
    // Whether the running scene is the one a script names (its id, or a class name of one of its
    // layers), and what it is called in messages (its id, "(transition)", "-" for none).
    virtual bool sceneIs(const std::string& idOrClass) = 0;
    virtual std::string sceneLabel() = 0;

    // Writes the window as a PNG; false with `error` set when it cannot.
    virtual bool saveScreenshot(const std::string& path, std::string* error) = 0;

    // The settings store; a missing key reads as 0.
    virtual int readSetting(const std::string& key) = 0;
    virtual void writeSetting(const std::string& key, int value) = 0;
    // Whether NAME exists in the writable directory.
    virtual bool writableFileExists(const std::string& name) = 0;
    // Bridge methods the game asked the platform side for, in call order.
    virtual std::vector<std::string> bridgeCalls() = 0;
    // The answer of the parental gate on the stage, as digits; empty when none shows.
    virtual std::string parentGateAnswer() { return {}; }
    // How many assets the game has asked for and not found or not read so far.
    virtual size_t assetsMissed() { return 0; }
};

} // namespace pocketclinic::host
