/*
 * Fills a rectangle of the layer's content size with a single colour. All creation paths end in
 * the three-argument initWithColor, which splits the colour into the node's colour and opacity;
 * drawing combines them again, so later changes to either show at the next draw.
 */
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"

namespace engine {
namespace {

LayerColor* finish(LayerColor* layer, bool ok)
{
    if (!ok) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Adding 127 rounds to the nearest value: 200 at opacity 127 is 99.6 and gives 100. The product is
// computed as int, so it does not overflow a byte.
uint8_t scaled(uint8_t channel, uint8_t opacity) { return static_cast<uint8_t>((channel * opacity + 127) / 255); }

} // namespace

LayerColor* LayerColor::create()
{
    auto* layer = new LayerColor();
    return finish(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    auto* layer = new LayerColor();
    return finish(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    return finish(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() { return initWithColor(Color4B{0, 0, 0, 0}); }

bool LayerColor::initWithColor(const Color4B& color)
{
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Layer::init sets the window size, so it must run before the requested size is stored below.
    if (!Layer::init()) return false;
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, m_contentSize.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(m_contentSize.width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

Color4B LayerColor::getPremultipliedColor() const
{
    // Alpha is passed on unscaled: red 255 at opacity 128 becomes 128, 0, 0, 128.
    return {scaled(m_color.r, m_opacity), scaled(m_color.g, m_opacity), scaled(m_color.b, m_opacity), m_opacity};
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    renderer.drawSolidRect(nodeToWorld, Rect(0, 0, m_contentSize.width, m_contentSize.height),
                           getPremultipliedColor(), m_blendFunc);
}

} // namespace engine
