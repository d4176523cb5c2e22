/*
 * Keeps a list of its live objects, which the static functions search or count. Constructing one
 * joins the list and loads the atlases' frames and the brush pictures; destroying the last one
 * removes the frames. preparePage() stores a blank canvas with the size and density it was made
 * for, and takePage() moves it out, so another preparePage() must run before that object can
 * supply one again.
 */
#include "game/draw/StudioPictures.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/StudioScene.h"

#include <algorithm>
#include <string>

namespace clinic::studio {
namespace {
// Live ones, in order made; the engine's thread only.
std::vector<StudioPictures*>& live()
{
    static std::vector<StudioPictures*> all;
    return all;
}
} // namespace

StudioPictures::StudioPictures()
{
    live().push_back(this);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::instance();
    for (const char* atlas : StudioScene::kAtlases) frames->addSpriteFramesWithFile(atlas);
    // Layers may share a picture or have none: two layers naming the same file give one entry
    // here.
    std::vector<std::string> files;
    for (const BrushKind& kind : brushKinds())
        for (const BrushLayer& layer : kind.layers)
            if (layer.picture && std::find(files.begin(), files.end(), layer.picture) == files.end()) files.push_back(layer.picture);
    for (const std::string& file : files)
        if (engine::Texture* picture = engine::TextureCache::instance()->addImage(file)) m_pictures.emplace_back(picture);
}

StudioPictures::~StudioPictures()
{
    // Must come before the empty test: while this object is still listed, the last one would never
    // remove the frames.
    std::erase(live(), this);
    if (!live().empty()) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::instance();
    for (const char* atlas : StudioScene::kAtlases) frames->removeSpriteFramesFromFile(atlas);
}

bool StudioPictures::anyHeld() { return !live().empty(); }

long StudioPictures::heldObjects()
{
    if (engine::Ref::liveObjects() < 0) return 0;
    long held = 0;
    // A holder whose m_pageObjects is 12 adds 13; one without a page adds 1.
    for (const StudioPictures* pictures : live()) held += 1 + pictures->m_pageObjects;
    return held;
}

void StudioPictures::preparePage()
{
    const engine::Size area = StudioScene::drawingAreaSize();
    const float density = StudioScene::canvasDensity();
    if (m_page && m_pageWidth == area.width && m_pageHeight == area.height && m_pageDensity == density) return;
    const long before = engine::Ref::liveObjects();
    m_page.reset(engine::make<DrawPenCanvas>(area.width, area.height, density));
    m_pageObjects = m_page && before >= 0 ? engine::Ref::liveObjects() - before : 0;
    m_pageWidth = area.width;
    m_pageHeight = area.height;
    m_pageDensity = density;
}

engine::RefPtr<DrawPenCanvas> StudioPictures::takePage(float width, float height, float density)
{
    for (StudioPictures* pictures : live()) {
        // Sizes are compared exactly, so a near miss gives null and the studio makes its own
        // canvas.
        if (!pictures->m_page || pictures->m_pageWidth != width || pictures->m_pageHeight != height ||
            pictures->m_pageDensity != density)
            continue;
        engine::RefPtr<DrawPenCanvas> page = std::move(pictures->m_page);
        pictures->m_page.reset();
        pictures->m_pageObjects = 0;
        return page;
    }
    return {};
}

} // namespace clinic::studio
