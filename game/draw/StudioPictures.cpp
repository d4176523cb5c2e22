#include "game/draw/StudioPictures.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/StudioScene.h"

#include <algorithm>
#include <string>

namespace clinic::studio {
namespace {
int g_held = 0;   // live StudioPictures; the engine's thread only
} // namespace

StudioPictures::StudioPictures()
{
    ++g_held;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : StudioScene::kAtlases) frames->addSpriteFramesWithFile(atlas);
    std::vector<std::string> files;
    for (const BrushKind& kind : brushKinds())
        for (const BrushLayer& layer : kind.layers)
            if (layer.picture && std::find(files.begin(), files.end(), layer.picture) == files.end()) files.push_back(layer.picture);
    for (const std::string& file : files)
        if (engine::Texture* picture = engine::TextureCache::getInstance()->addImage(file)) m_pictures.emplace_back(picture);
}

StudioPictures::~StudioPictures()
{
    if (--g_held > 0) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : StudioScene::kAtlases) frames->removeSpriteFramesFromFile(atlas);
}

bool StudioPictures::anyHeld() { return g_held > 0; }

} // namespace clinic::studio
