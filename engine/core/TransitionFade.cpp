/*
 * Fades through a solid colour by animating one overlay child. Each progress call stores the time
 * share and sets the overlay's opacity from it; visitScenes then draws one of the two scenes
 * beneath, so the switch happens while the overlay is opaque.
 */
#include "engine/core/TransitionFade.h"

#include "engine/scene/LayerColor.h"

#include <algorithm>
#include <cmath>

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene)
{
    return create(duration, scene, Color3B::black());
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color)
{
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionFade::initWithDuration(float duration, Scene* scene)
{
    return initWithDuration(duration, scene, Color3B::black());
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color)
{
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    m_overlay = LayerColor::create(Color4B{color.r, color.g, color.b, 0});
    if (!m_overlay) return false;
    addChild(m_overlay, 0);
    return true;
}

void TransitionFade::progress(float t)
{
    m_t = t;
    // t = 0.25 gives cover 0.5 and opacity 128, t = 0.5 gives the full 255, and t = 0.75 is back
    // at 128.
    const float cover = t < 0.5f ? t * 2 : (1 - t) * 2;
    m_overlay->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255)));
}

void TransitionFade::visitScenes(Renderer* renderer, const AffineTransform& parentToWorld)
{
    Scene* shown = m_t < 0.5f ? getOutScene() : getInScene();
    // Without an out scene, the first half draws only the transition's own children.
    if (shown) shown->visit(renderer, parentToWorld);
}

} // namespace engine
