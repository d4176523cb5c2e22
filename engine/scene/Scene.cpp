#include "engine/scene/Scene.h"

#include "engine/core/SceneRunner.h"

namespace engine {

bool Scene::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A scene is laid out for the window it is built in: a frame that changed shape applies now.
    SceneRunner::instance()->layOutNewScene();
    setContentSize(SceneRunner::instance()->getWinSize());
    return true;
}

} // namespace engine
