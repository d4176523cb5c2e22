/*
 * Keeps two scenes on the stage for a set time, then asks the scene runner to swap. Entering
 * starts the per-frame update, which turns elapsed time into a share for progress until finish
 * ends it. Exit and cleanup then take down whichever of the two scenes is not staying.
 */
#include "engine/core/SceneTransition.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

namespace engine {

bool SceneTransition::init(float duration, Scene* scene)
{
    // A null scene is refused here, so the later methods use m_inScene without a check.
    if (!scene || !Scene::init()) return false;
    m_duration = std::max(duration, 0.0f);
    assignRetained(m_inScene, scene);
    return true;
}

SceneTransition::~SceneTransition()
{
    if (m_outScene) m_outScene->release();
    if (m_inScene) m_inScene->release();
}

void SceneTransition::setOutScene(Scene* scene) { assignRetained(m_outScene, scene); }

void SceneTransition::onEnter()
{
    Scene::onEnter();
    // Both scenes are on the stage until the end: input would reach the one going away, and a key
    // would reach both.
    SceneRunner::instance()->getTouchDispatcher()->setDispatchEvents(false);
    SceneRunner::instance()->getKeyDispatcher()->setDispatchEvents(false);
    if (m_outScene && m_outScene->isRunning()) m_outScene->onExitTransitionDidStart();
    if (!m_inScene->isRunning()) m_inScene->onEnter();
    scheduleUpdate();
}

void SceneTransition::onExit()
{
    Scene::onExit();
    SceneRunner::instance()->getTouchDispatcher()->setDispatchEvents(true);
    SceneRunner::instance()->getKeyDispatcher()->setDispatchEvents(true);
    if (m_outScene && m_outScene->isRunning()) m_outScene->onExit();
    // After a handover the in scene stays on the stage, so only a transition cut short takes it
    // down.
    if (!m_inSceneHandedOver && m_inScene->isRunning()) {
        m_inScene->onExitTransitionDidStart();
        m_inScene->onExit();
    }
}

void SceneTransition::cleanup()
{
    Scene::cleanup();
    SceneRunner* runner = SceneRunner::instance();
    // A scene still on the stack, as under a push, can come back and must keep its schedules.
    if (m_outScene && !runner->isSceneInStack(m_outScene)) m_outScene->cleanup();
    if (!m_inSceneHandedOver && !runner->isSceneInStack(m_inScene)) m_inScene->cleanup();
}

void SceneTransition::update(float dt)
{
    if (m_finished) return;
    m_elapsed += dt;
    // A duration of 0 ends on the first update, so the division below never sees zero.
    if (m_elapsed >= m_duration) finish();
    else progress(m_elapsed / m_duration);
}

void SceneTransition::finish()
{
    if (m_finished) return;
    // Set before progress(1), so an override that calls finish() again returns at once.
    m_finished = true;
    unscheduleUpdate();
    progress(1);
    SceneRunner::instance()->transitionFinished(this);
}

void SceneTransition::progress(float) {}

void SceneTransition::visitScenes(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (m_outScene && !m_finished) m_outScene->visit(renderer, parentToWorld);
    m_inScene->visit(renderer, parentToWorld);
}

void SceneTransition::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    if (!isVisible()) return;
    visitScenes(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

} // namespace engine
