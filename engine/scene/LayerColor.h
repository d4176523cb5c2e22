// A layer filled with one colour: colour and opacity from the node, blended as its blend function says.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Autoreleased. Without a size the layer is window-sized; the colour's alpha is the opacity.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    // Transparent black, window-sized.
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    // Premultiplied "over" by default: the colour is drawn premultiplied by its opacity.
    void setBlendFunc(BlendFunc blend) { m_blendFunc = blend; }
    BlendFunc getBlendFunc() const { return m_blendFunc; }

    // The colour and opacity as drawn: each channel multiplied by the opacity.
    Color4B getPremultipliedColor() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;

private:
    // GL_ONE, GL_ONE_MINUS_SRC_ALPHA.
    BlendFunc m_blendFunc{1, 0x0303};
};

} // namespace engine
