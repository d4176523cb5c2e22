#include "engine/scene/ColorLayer.h"

#include "engine/core/Director.h"

namespace engine {
namespace {

ColorLayer* finish(ColorLayer* layer, bool ok)
{
    if (!ok) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

uint8_t scaled(uint8_t channel, uint8_t opacity) { return static_cast<uint8_t>((channel * opacity + 127) / 255); }

} // namespace

ColorLayer* ColorLayer::create()
{
    auto* layer = new ColorLayer();
    return finish(layer, layer->init());
}

ColorLayer* ColorLayer::create(const Rgba& color)
{
    auto* layer = new ColorLayer();
    return finish(layer, layer->initWithColor(color));
}

ColorLayer* ColorLayer::create(const Rgba& color, float width, float height)
{
    auto* layer = new ColorLayer();
    return finish(layer, layer->initWithColor(color, width, height));
}

bool ColorLayer::init() { return initWithColor(Rgba{0, 0, 0, 0}); }

bool ColorLayer::initWithColor(const Rgba& color)
{
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(const Rgba& color, float width, float height)
{
    if (!Layer::init()) return false;
    setColor(Rgb{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::changeWidth(float width) { setContentSize(Size(width, m_contentSize.height)); }
void ColorLayer::changeHeight(float height) { setContentSize(Size(m_contentSize.width, height)); }
void ColorLayer::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

Rgba ColorLayer::getPremultipliedColor() const
{
    return {scaled(m_color.r, m_opacity), scaled(m_color.g, m_opacity), scaled(m_color.b, m_opacity), m_opacity};
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    renderer.drawSolidRect(nodeToWorld, Rect(0, 0, m_contentSize.width, m_contentSize.height),
                           getPremultipliedColor(), m_blendFunc);
}

} // namespace engine
