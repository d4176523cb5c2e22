#include "game/scenekit/SHIAPScene.h"

#include "engine/render/TextureCache.h"

bool SHIAPScene::init()
{
    if (!SHKeyPadScence::init()) return false;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return true;
}
