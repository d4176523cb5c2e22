// A scene that shows the switch from the running scene (out) to the next one (in) over a duration.
//
// Lifecycle, driven by the scene runner: when the transition becomes the running scene it keeps the
// old scene on the stage as its out scene (which gets onExitTransitionDidStart), enters the in
// scene and turns touch and key dispatch off. Its update advances by the frame's dt; when the duration is
// over it asks the scene runner to put the in scene in its place (next frame). Then the out scene gets
// onExit (and cleanup, unless it stays on the scene stack, as under a push), touch and key
// dispatch come back on and the in scene gets onEnterTransitionDidFinish. A transition replaced before it has
// finished exits both scenes.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class SceneTransition : public Scene {
public:
    SceneTransition() = default;

    // The plain transition shows the in scene over the out scene, then cuts (`duration` in seconds).
    virtual bool init(float duration, Scene* scene);
    ~SceneTransition() override;

    // Strong references: the scene coming in, and the one going out (null until the transition runs,
    // or when there was no scene before it).
    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    // Seconds since the transition started.
    float getElapsed() const { return m_elapsed; }
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

    // Ends the transition now: progress(1), then the in scene takes its place next frame.
    void finish();

protected:
    // Called every frame with the share of the duration gone by, in [0, 1]; exactly 1 at the end.
    virtual void progress(float t);
    // Draws the two scenes; the transition's own children are drawn above them.
    virtual void visitScenes(Renderer* renderer, const AffineTransform& parentToWorld);

private:
    friend class SceneRunner;
    void setOutScene(Scene* scene);
    void handOverInScene() { m_inSceneHandedOver = true; }

    Scene* m_inScene = nullptr;  // counted by hand: retained (assignRetained), released in the destructor
    Scene* m_outScene = nullptr; // counted by hand: retained (assignRetained), released in the destructor
    float m_duration = 0;
    float m_elapsed = 0;
    bool m_finished = false;
    bool m_inSceneHandedOver = false; // the in scene became the running scene and stays on stage
};

} // namespace engine
