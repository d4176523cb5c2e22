#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

bool Scene::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A scene is laid out for the window it is built in: a frame that changed shape applies now.
    Director::getInstance()->layOutNewScene();
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
