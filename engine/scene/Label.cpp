#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// White ink, premultiplied: every channel carries the coverage.
Image* imageOf(const TextBitmap& bitmap)
{
    Image* image = Image::create(bitmap.width, bitmap.height);
    if (!image) return nullptr;
    uint8_t* out = image->getData();
    for (uint8_t c : bitmap.coverage) {
        out[0] = out[1] = out[2] = out[3] = c;
        out += 4;
    }
    image->setPremultiplied(true);
    return image;
}

} // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, TextAlignment alignment)
{
    auto* label = new Label();
    if (!label->initWithString(text, fontName, fontSize, alignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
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
    Size size(bitmap.width / kPixelsPerUnit, bitmap.height / kPixelsPerUnit);
    Texture* texture = nullptr;
    if (Image* image = imageOf(bitmap)) texture = Texture::createWithImage(image, kPixelsPerUnit);
    if (texture) {
        // After a lost context the text is drawn again from what it was made of.
        texture->setReloader([text = m_text, font = m_fontName, px = m_fontSize * kPixelsPerUnit,
                              alignment = m_alignment](Texture& t) {
            TextBitmap again;
            if (!FontRasterizer::shared().rasterize(text, font, px, alignment, again) || again.width == 0) return false;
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
