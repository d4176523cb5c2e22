// A picture drawn like a sticker: a solid outline of `border width` points all round it and a
// drop shadow of the outlined shape, moved by the shadow offset, behind both. The sticker shows
// only its children (shadow z 1, outline z 2, picture z 3); its content size covers all three.
//
// The outline and the shadow are render textures rebuilt by reload(), which every setter that
// changes something calls. They are drawn at one pixel per design unit. Their sprites show plain
// copies of their pixels, never the render targets themselves.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace engine {
class RenderTexture;
} // namespace engine

namespace clinic::studio {

class Sticker : public engine::Sprite {
public:
    Sticker() = default;

    // `sprite` (retained; a label, a picture …) may be null: an empty sticker. Border width and shadow offset in points; 0 and (0, 0) mean no outline and no shadow. Colours 0–1, straight (not premultiplied). null on failure.
    ~Sticker() override;

    virtual bool init(engine::Sprite* sprite, float borderWidth, const engine::RgbaF& borderColor,
                                const engine::Size& shadowOffset, const engine::RgbaF& shadowColor);

    virtual engine::Sprite* getSprite() const { return m_sprite; }
    // Retains the new picture, releases the old one; always reloads (a label whose text changed
    // is handed in again to redraw the sticker).
    virtual void setSprite(engine::Sprite* sprite);
    // These four store the value and reload, and do nothing for the value already held.
    virtual float getBorderWidth() const { return m_borderWidth; }
    virtual void setBorderWidth(float width);
    virtual engine::RgbaF getBorderColor() const { return m_borderColor; }
    virtual void setBorderColor(const engine::RgbaF& color);
    virtual engine::Size getShadowOffset() const { return m_shadowOffset; }
    virtual void setShadowOffset(const engine::Size& offset);
    virtual engine::RgbaF getShadowColor() const { return m_shadowColor; }
    virtual void setShadowColor(const engine::RgbaF& color);

    // Tints the sticker, the picture, and the outline and shadow, all alike.
    void setColor(const engine::Rgb& color) override;

    // Rebuilds the outline and the shadow from the picture as it is now, and lays the three out
    // (reading both back from GL once).
    void reload();

    // Null when there is no outline / no shadow. Children of the sticker; retained by the setters,
    // which give the old texture up at the end of the frame (it lives to the end of the frame).
    engine::RenderTexture* getBorderRenderTexture() const { return m_borderRenderTexture; }
    void setBorderRenderTexture(engine::RenderTexture* texture);
    engine::RenderTexture* getShadowRenderTexture() const { return m_shadowRenderTexture; }
    void setShadowRenderTexture(engine::RenderTexture* texture);

    // A render texture of `sprite`'s content size holding the sprite's shape filled with `color`
    // (its alpha scaled by the sprite's), placed where the sprite is. The sprite is drawn centred
    // and its placement, visibility and blend put back afterwards. Null when the
    // sprite has no area.
    static engine::RenderTexture* silhouette(engine::Sprite* sprite, const engine::RgbaF& color);

private:
    engine::RenderTexture* makeBorder() const;

    engine::Sprite* m_sprite = nullptr;   // strong
    float m_borderWidth = 0;
    engine::RgbaF m_borderColor;
    engine::Size m_shadowOffset;
    engine::RgbaF m_shadowColor;
    engine::RenderTexture* m_borderRenderTexture = nullptr;   // strong
    engine::RenderTexture* m_shadowRenderTexture = nullptr;   // strong
};

} // namespace clinic::studio
