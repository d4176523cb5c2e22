// A line (or lines) of text drawn with a font: the text is rasterised into a texture at the
// screen's pixels per design unit (2 at the least), so it stays crisp on every screen, and shown as
// a sprite tinted by the label's colour. The content size is the text block's size in design units,
// as measured at 2 pixels per unit whatever the screen.
#pragma once

#include "engine/render/FontRasterizer.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {

class Label : public Sprite {
public:
    Label() = default;

    // Pixels per design unit a label's size is measured at (and its texture has, at the least).
    static constexpr float kPixelsPerUnit = 2.0f;
    // Texels per design unit of labels rendered now: the screen's density, 2 at the least.
    static float pixelsPerUnit();

    // `fontSize` in design units (the em size); `fontName` a name the rasteriser knows (e.g.
    // "ChalkboardSE-Bold"), a font file, or anything else for the fallback font. Lines are split
    // at '\n' and aligned inside the widest. Refuses when no font can be used.
    virtual bool init(const std::string& text, const std::string& fontName, float fontSize,
                                TextAlignment alignment = TextAlignment::Center);

    // UTF-8. Re-renders only when the text differs from what is shown. Empty text shows nothing
    // and has a zero content size.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return m_alignment; }

    // Times the text was rasterised (tests and benchmarks read it).
    unsigned getRenderCount() const { return m_renderCount; }

protected:
    // Rasterises the current text into a new texture; false when no font could be used.
    bool render();

    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 0;
    TextAlignment m_alignment = TextAlignment::Center;
    unsigned m_renderCount = 0;
};

} // namespace engine
