// A layer filled with one colour: colour and opacity from the node, blended as its blend function says.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    // Autoreleased. Without a size the layer is window-sized; the colour's alpha is the opacity.
    static ColorLayer* create();
    static ColorLayer* create(const Rgba& color);
    static ColorLayer* create(const Rgba& color, float width, float height);

    // Transparent black, window-sized.
    bool init() override;
    virtual bool initWithColor(const Rgba& color, float width, float height);
    bool initWithColor(const Rgba& color);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // Premultiplied "over" by default: the colour is drawn premultiplied by its opacity.
    void setBlendFunc(BlendFunc blend) { m_blendFunc = blend; }
    BlendFunc getBlendFunc() const { return m_blendFunc; }

    // The colour and opacity as drawn: each channel multiplied by the opacity.
    Rgba getPremultipliedColor() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ColorLayer() = default;

private:
    // GL_ONE, GL_ONE_MINUS_SRC_ALPHA.
    BlendFunc m_blendFunc{1, 0x0303};
};

} // namespace engine
