/*
 * Builds a scene transition whose colour overlay hides the moment the shown scene changes.
 * progress() stores the time and sets the overlay's opacity from it; visitScenes() uses the stored
 * time to pick the scene to draw. Both turn at one half, when the overlay is opaque.
 */
#include "engine/core/FadeTransition.h"

#include "engine/scene/ColorLayer.h"

#include <algorithm>
#include <cmath>

namespace engine {

FadeTransition* FadeTransition::create(float duration, Scene* scene)
{
    return create(duration, scene, Rgb::black());
}

FadeTransition* FadeTransition::create(float duration, Scene* scene, const Rgb& color)
{
    auto* transition = new FadeTransition();
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool FadeTransition::initWithDuration(float duration, Scene* scene)
{
    return initWithDuration(duration, scene, Rgb::black());
}

bool FadeTransition::initWithDuration(float duration, Scene* scene, const Rgb& color)
{
    if (!SceneTransition::initWithDuration(duration, scene)) return false;
    m_overlay = ColorLayer::create(Rgba{color.r, color.g, color.b, 0});
    if (!m_overlay) return false;
    addChild(m_overlay, 0);
    return true;
}

void FadeTransition::progress(float t)
{
    m_t = t;
    // Rises, then falls: t = 0.25 gives 0.5 and opacity 128, 0.5 gives 1 and 255, 0.75 gives 128
    // again.
    const float cover = t < 0.5f ? t * 2 : (1 - t) * 2;
    m_overlay->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255)));
}

void FadeTransition::visitScenes(Renderer* renderer, const AffineTransform& parentToWorld)
{
    Scene* shown = m_t < 0.5f ? getOutScene() : getInScene();
    if (shown) shown->visit(renderer, parentToWorld);
}

} // namespace engine
