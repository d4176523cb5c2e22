// The row of the pens menu's kinds (BrushKinds: normal, light, double colour, chalk and random
// colour, and any kind added since), a button each, laid out as their rows say. The selected
// kind's button is disabled, which shows its selected background; the pen pictures on both
// backgrounds are tinted with each kind's current colours.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Button;
class Sprite;
enum class ControlEvent : unsigned;
} // namespace engine

namespace clinic::studio {

class CellButton;

class DrawPenTypeSegmentedControl : public engine::Node {
public:
    // 264 × 54 (times the UI scale) with the normal pen selected. null on failure.
    bool init() override;

    virtual int getSelectedIndex() const { return m_selectedIndex; }
    // Enables the previous kind's button and disables kind `index`'s; the index held does nothing.
    // Sends nothing.
    virtual void setSelectedIndex(int index);
    // Not retained. Called with this control when a kind button is touched.
    // Called with this layer when a touch changes the choice. Kept while this lives: its owner
    // (the menu holding this as a child) may capture itself raw.
    void setOnValueChanged(engine::ObjectCallback callback) { m_onValueChanged = std::move(callback); }

    // Buttons, children of the control.
    virtual CellButton* getNormalPenButton() const { return getButton(0); }
    virtual CellButton* getLightPenButton() const { return getButton(1); }
    virtual CellButton* getDoubleColorPenButton() const { return getButton(2); }
    virtual CellButton* getChalkPenButton() const { return getButton(3); }
    virtual CellButton* getRandomColorPenButton() const { return getButton(4); }
    // The button of menu index `kind`, or null.
    CellButton* getButton(int kind) const
    {
        return kind >= 0 && size_t(kind) < m_buttons.size() ? m_buttons[size_t(kind)] : nullptr;
    }
    int getKindCount() const { return int(m_buttons.size()); }

    // Tints the pen pictures of kind `kind` (a menu index), on the normal and the selected
    // background alike, with a palette entry's colours (BrushButton::Icon::tint picks one each).
    void setKindColors(int kind, const std::vector<engine::Rgb>& colors);
    // The same for the first kinds by name.
    void setNormalPenColor(const engine::Rgb& color);
    // The light pen's body and its glow.
    void setLightPenColor(const engine::Rgb& color);
    void setDoubleColorPenColor(const engine::Rgb& outside, const engine::Rgb& inside);
    void setChalkPenColor(const engine::Rgb& color);

    // The tinted sprites: [0] on the normal background, [1] on the selected one (null when the
    // frame is missing).
    enum ColorSprite { kNormalColor, kLightColor, kLightLight, kDoubleColor1, kDoubleColor2, kChalkColor, kColorSpriteCount };
    engine::Sprite* getColorSprite(ColorSprite which, bool selectedBackground) const
    {
        return m_colorSprites[which][selectedBackground ? 1 : 0];
    }

private:
    void kindTouched(engine::Ref* sender, engine::ControlEvent event);
    // A tinted pen picture of a kind's button: on the normal and on the selected background.
    struct TintedIcon {
        engine::Sprite* sprites[2] = {};   // under the button's backgrounds (null when the frame is missing)
        int tint = 0;                      // which colour of a palette entry
    };

    int m_selectedIndex = -1;
    engine::ObjectCallback m_onValueChanged;
    std::vector<CellButton*> m_buttons;                          // children, in menu order
    std::vector<std::vector<TintedIcon>> m_tintedIcons;          // by menu index
    engine::Sprite* m_colorSprites[kColorSpriteCount][2] = {};           // under the buttons
};

} // namespace clinic::studio
