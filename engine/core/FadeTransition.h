// Fades the out scene to a colour (black by default) over the first half, then the in scene from it.
#pragma once

#include "engine/base/Color.h"
#include "engine/core/SceneTransition.h"

namespace engine {

class ColorLayer;

class FadeTransition : public SceneTransition {
public:
    // Autoreleased.
    static FadeTransition* create(float duration, Scene* scene);
    static FadeTransition* create(float duration, Scene* scene, const Rgb& color);
    bool initWithDuration(float duration, Scene* scene) override;
    virtual bool initWithDuration(float duration, Scene* scene, const Rgb& color);

    // The window-sized overlay drawn above the scenes: opacity 0 → 255 over the first half of the
    // duration, 255 → 0 over the second. A child of the transition.
    ColorLayer* getOverlay() const { return m_overlay; }

protected:
    FadeTransition() = default;
    void progress(float t) override;
    // The out scene until half-way, the in scene after.
    void visitScenes(Renderer* renderer, const AffineTransform& parentToWorld) override;

private:
    ColorLayer* m_overlay = nullptr; // owned through the child list
    float m_t = 0;
};

} // namespace engine
