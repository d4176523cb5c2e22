// Shared by the action tests: a running scene stepped with frames of chosen lengths, and a
// node that records the callbacks it receives as "name:event" lines.
#pragma once

#include "engine/core/SceneRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include "support/SceneRunnerFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace actiontest {

// A node that is also a callback target. Every call appends "name:event" to a shared log and
// then runs `hook` (if set), which is how tests change the tree or the actions mid-step.
class Recorder : public engine::Node {
public:
    Recorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}


    void called() { record("called"); }
    void calledWithNode(engine::Node* node) { record("node=" + nameOf(node)); }
    void calledWithData(engine::Node* node, int data)
    {
        record("node=" + nameOf(node) + ",data=" + std::to_string(data));
    }
    void update(float) override { record("update"); }
    void tick(float) { record("tick"); }

    std::function<void()> hook;

private:

    static std::string nameOf(engine::Node* node)
    {
        auto* recorder = dynamic_cast<Recorder*>(node);
        return recorder ? recorder->m_name : "?";
    }
    void record(const std::string& event)
    {
        m_log->push_back(m_name + ":" + event);
        if (hook) hook();
    }

    std::string m_name;
    std::vector<std::string>* m_log;
};

class ActionStage : public SceneRunnerFixture {
protected:
    void SetUp() override
    {
        SceneRunnerFixture::SetUp();
        scene = runScene(engine::make<engine::Scene>());
    }

    // A recorder on the stage (the scene owns it).
    Recorder* addRecorder(const std::string& name)
    {
        Recorder* node = engine::make<Recorder>(name, &log);
        scene->addChild(node);
        return node;
    }
    // One frame of `dt` seconds through the scene runner (scheduler, actions, pool drain).
    void frame(float dt) { runner()->mainLoop(dt); }
    void frames(std::initializer_list<float> dts)
    {
        for (float dt : dts) frame(dt);
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

} // namespace actiontest
