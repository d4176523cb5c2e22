// Fades the out scene to a colour (black by default) over the first half, then the in scene from it.
#pragma once

#include "engine/base/Color.h"
#include "engine/core/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    // Autoreleased.
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override;
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    // The window-sized overlay drawn above the scenes: opacity 0 → 255 over the first half of the
    // duration, 255 → 0 over the second. A child of the transition.
    LayerColor* getOverlay() const { return m_overlay; }

protected:
    TransitionFade() = default;
    void progress(float t) override;
    // The out scene until half-way, the in scene after.
    void visitScenes(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    LayerColor* m_overlay = nullptr; // owned through the child list
    float m_t = 0;
};

} // namespace engine
