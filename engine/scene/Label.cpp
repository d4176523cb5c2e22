#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PictureSets.h"
#include "engine/render/Texture.h"

#include <cmath>

namespace engine {
namespace {

// White ink, premultiplied: every channel carries the coverage.
Image* imageOf(const TextBitmap& bitmap)
{
    Image* image = make<Image>(bitmap.width, bitmap.height);
    if (!image) return nullptr;
    uint8_t* out = image->getData();
    for (uint8_t c : bitmap.coverage) {
        out[0] = out[1] = out[2] = out[3] = c;
        out += 4;
    }
    image->setPremultiplied(true);
    return image;
}

// The bitmap cut or widened to width × height from its top-left corner (where its first line
// starts), so that a denser rendering covers exactly the block the 2x one measured.
void fitBitmap(TextBitmap& bitmap, int width, int height)
{
    if (bitmap.width == width && bitmap.height == height) return;
    std::vector<uint8_t> fitted(size_t(width) * size_t(height), 0);
    for (int y = 0; y < std::min(height, bitmap.height); ++y)
        for (int x = 0; x < std::min(width, bitmap.width); ++x) fitted[size_t(y) * width + x] = bitmap.at(x, y);
    bitmap.coverage = std::move(fitted);
    bitmap.width = width;
    bitmap.height = height;
}

// A rendering of the text at `pixelsPerUnit`, fitted to `width` × `height` pixels when those are set.
bool rasterizeAt(const std::string& text, const std::string& font, float fontSize, float pixelsPerUnit,
                 TextAlignment alignment, int width, int height, TextBitmap& out)
{
    if (!FontRasterizer::shared().rasterize(text, font, fontSize * pixelsPerUnit, alignment, out)) return false;
    if (width > 0 && height > 0 && out.width > 0) fitBitmap(out, width, height);
    return true;
}

} // namespace

float Label::pixelsPerUnit()
{
    // Crisp on the screen: one texel a screen pixel, never fewer than the 2x pictures have.
    return std::max(kPixelsPerUnit, PictureSets::shared().textPixelsPerUnit());
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize,
                           TextAlignment alignment)
{
    if (!Sprite::init()) return false;
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_alignment = alignment;
    return render();
}

void Label::setString(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    render();
}

void Label::setFontName(const std::string& fontName)
{
    if (fontName == m_fontName) return;
    m_fontName = fontName;
    render();
}

void Label::setFontSize(float fontSize)
{
    if (fontSize == m_fontSize) return;
    m_fontSize = fontSize;
    render();
}

void Label::setAlignment(TextAlignment alignment)
{
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    render();
}

bool Label::render()
{
    ++m_renderCount;
    TextBitmap bitmap;
    if (!FontRasterizer::shared().rasterize(m_text, m_fontName, m_fontSize * kPixelsPerUnit, m_alignment, bitmap)) {
        log("label: cannot render \"%s\" in %s at %g", m_text.c_str(), m_fontName.c_str(), m_fontSize);
        return false;
    }
    if (bitmap.width == 0 || bitmap.height == 0) {
        setTexture(nullptr);
        setTextureRect(Rect());
        return true;
    }
    // The size in design units is always the 2x rendering's, so layouts stay as they are on any
    // screen; a denser screen gets the text drawn again at its own density, fitted to that block.
    const Size size(bitmap.width / kPixelsPerUnit, bitmap.height / kPixelsPerUnit);
    const float density = pixelsPerUnit();
    int width = 0, height = 0;
    if (density > kPixelsPerUnit) {
        width = int(std::ceil(size.width * density - 1e-3f));
        height = int(std::ceil(size.height * density - 1e-3f));
        TextBitmap dense;
        if (rasterizeAt(m_text, m_fontName, m_fontSize, density, m_alignment, width, height, dense) && dense.width > 0)
            bitmap = std::move(dense);
    }
    const float texelsPerUnit = bitmap.width == width ? density : kPixelsPerUnit;
    if (texelsPerUnit == kPixelsPerUnit) width = height = 0;
    Texture* texture = nullptr;
    if (Image* image = imageOf(bitmap)) texture = make<Texture>(image, texelsPerUnit);
    if (texture) {
        // After a lost context the text is drawn again from what it was made of.
        texture->setReloader([text = m_text, font = m_fontName, fontSize = m_fontSize, texelsPerUnit, width,
                              height, alignment = m_alignment](Texture& t) {
            TextBitmap again;
            if (!rasterizeAt(text, font, fontSize, texelsPerUnit, alignment, width, height, again) || again.width == 0)
                return false;
            Image* image = imageOf(again);
            return image && t.updateWithImage(*image);
        });
    }
    // Without GL (no texture) the label still measures its text.
    setTexture(texture);
    setTextureRect(Rect(Vec2(), size));
    return true;
}

} // namespace engine
