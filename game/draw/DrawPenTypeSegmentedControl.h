// The row of the five pen kinds in the pens menu: normal, light, double colour, chalk and random
// colour. The selected kind's button is disabled, which shows its selected background; the pen
// pictures on both backgrounds are tinted with each kind's current colours.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {
class Button;
class Sprite;
enum class ControlEvent : unsigned;
} // namespace engine

namespace clinic::studio {

class CellButton;

class DrawPenTypeSegmentedControl : public engine::Node {
public:
    static constexpr int kKindCount = 5;

    // 264 × 54 (times the UI scale) with the normal pen selected. Autoreleased; null on failure.
    static DrawPenTypeSegmentedControl* create();
    bool init() override;

    virtual int getSelectedIndex() const { return m_selectedIndex; }
    // Enables the previous kind's button and disables kind `index`'s; the index held does nothing.
    // Sends nothing.
    virtual void setSelectedIndex(int index);
    // Not retained. Called with this control when a kind button is touched.
    virtual engine::Ref* getListener() const { return m_listener; }
    virtual void setListener(engine::Ref* listener) { m_listener = listener; }
    virtual engine::SEL_CallFuncO getValueChangedSelector() const { return m_valueChangedSelector; }
    virtual void setValueChangedSelector(engine::SEL_CallFuncO selector) { m_valueChangedSelector = selector; }

    // Buttons, children of the control.
    virtual CellButton* getNormalPenButton() const { return m_buttons[0]; }
    virtual CellButton* getLightPenButton() const { return m_buttons[1]; }
    virtual CellButton* getDoubleColorPenButton() const { return m_buttons[2]; }
    virtual CellButton* getChalkPenButton() const { return m_buttons[3]; }
    virtual CellButton* getRandomColorPenButton() const { return m_buttons[4]; }
    CellButton* getButton(int kind) const { return kind >= 0 && kind < kKindCount ? m_buttons[kind] : nullptr; }

    // Tints of the pen pictures, on the normal and the selected background alike.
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

protected:
    DrawPenTypeSegmentedControl() = default;

private:
    void kindTouched(engine::Ref* sender, engine::ControlEvent event);
    void tint(ColorSprite which, const engine::Rgb& color);

    int m_selectedIndex = -1;
    engine::Ref* m_listener = nullptr;   // raw, not owned
    engine::SEL_CallFuncO m_valueChangedSelector = nullptr;
    CellButton* m_buttons[kKindCount] = {};                      // children
    engine::Sprite* m_colorSprites[kColorSpriteCount][2] = {};           // under the buttons
};

} // namespace clinic::studio
