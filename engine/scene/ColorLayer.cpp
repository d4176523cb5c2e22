/*
 * Fills a rectangle of the layer's content size with one colour. The init overloads chain down to
 * the one taking a size, and draw() premultiplies the node's current colour and opacity each time.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/core/SceneRunner.h"

namespace engine {
namespace {

// Adding 127 rounds to the nearest value instead of down: 200 at opacity 130 gives 26127 / 255 =
// 102, where plain division gives 101.
uint8_t scaled(uint8_t channel, uint8_t opacity) { return static_cast<uint8_t>((channel * opacity + 127) / 255); }

} // namespace

bool ColorLayer::init() { return init(Rgba{0, 0, 0, 0}); }

bool ColorLayer::init(const Rgba& color)
{
    const Size win = SceneRunner::instance()->getWinSize();
    return init(color, win.width, win.height);
}

bool ColorLayer::init(const Rgba& color, float width, float height)
{
    // Layer::init() sets the window's size, so the requested size has to be set after it.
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
