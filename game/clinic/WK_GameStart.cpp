// The title scene (stand-in).
#include "game/clinic/WK_GameStart.h"

#include "engine/scene/Scene.h"
#include "game/app/DDJniBridge.h"

// Builds a scene around one layer that answers Back by calling the Java side; a layer that fails
// to initialise leaves the scene empty.
engine::Scene* WK_GameStart::scene()
{
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (WK_GameStart* layer = WK_GameStart::create()) scene->addChild(layer, 0);
    return scene;
}

WK_GameStart* WK_GameStart::create()
{
    WK_GameStart* layer = new WK_GameStart();
    if (!layer->init()) {
        // Not yet autoreleased at this point, so it has to be deleted by hand.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WK_GameStart::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void WK_GameStart::keyBackClicked()
{
    showExitConfirmDlgJNI();
}
