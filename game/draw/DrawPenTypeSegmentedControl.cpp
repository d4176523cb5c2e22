/*
 * Builds a row with one button for each entry of pensMenuKinds(), so a menu index is at once the
 * button's place in m_buttons, its tag and its row in m_tintedIcons. A touch reaches kindTouched,
 * which reads the tag back, moves the selection and then calls the listener. The colour setters
 * turn a brush type into a menu index and retint the sprites that init collected, so they have an
 * effect only after init.
 */
#include "game/draw/DrawPenTypeSegmentedControl.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/draw/Brush.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/CellButton.h"
#include "game/draw/DrawButtonParts.h"

namespace clinic::studio {
namespace {

constexpr float kWidth = 264, kHeight = 54;
constexpr float kIconScaleNormal = 0.58f, kIconScaleSelected = 0.82f;

} // namespace

bool DrawPenTypeSegmentedControl::init()
{
    if (!engine::Node::init()) return false;
    const float s = kUiScale;
    setContentSize(engine::Size(kWidth * s, kHeight * s));
    const std::vector<const BrushKind*> kinds = pensMenuKinds();
    m_buttons.clear();
    m_tintedIcons.clear();
    for (size_t k = 0; k < kinds.size(); ++k) {
        const BrushButton& kind = kinds[k]->button;
        std::vector<ButtonIcon> icons;
        for (const BrushButton::Icon& icon : kind.icons) icons.push_back({icon.frame});
        std::vector<engine::Sprite*> normalIcons, selectedIcons;
        engine::NinePatchSprite* normal = backgroundWithIcons(kind.normal, icons, kIconScaleNormal, 0, &normalIcons);
        engine::NinePatchSprite* selected = backgroundWithIcons(kind.selected, icons, kIconScaleSelected, 0, &selectedIcons);
        std::vector<TintedIcon> tinted;
        // Stops at the shortest of the three lists, so a normal and a selected sprite are paired
        // only where both lists have an entry for the icon.
        for (size_t i = 0; i < kind.icons.size() && i < normalIcons.size() && i < selectedIcons.size(); ++i) {
            const BrushButton::Icon& icon = kind.icons[i];
            // A negative tint leaves the icon out of recolouring: tints 0, -1 and 1 give two
            // tinted entries.
            if (icon.tint >= 0) tinted.push_back({{normalIcons[i], selectedIcons[i]}, icon.tint});
            if (icon.sprite < 0 || icon.sprite >= kColorSpriteCount) continue;
            m_colorSprites[icon.sprite][0] = normalIcons[i];
            m_colorSprites[icon.sprite][1] = selectedIcons[i];
        }
        // Pushed even when empty; skipping a kind without tints would shift every later kind's row
        // away from its menu index.
        m_tintedIcons.push_back(std::move(tinted));
        CellButton* button = engine::make<CellButton>();
        if (!button) return false;
        button->setPreferredSize(normal->getOriginalSize());
        button->setBackgroundSpriteForState(normal, engine::ControlState::Normal);
        button->setBackgroundSpriteForState(selected, engine::ControlState::Disabled);
        button->setZoomOnTouchDown(false);
        button->setTag(int(k));
        button->addHandler(this, engine::ControlEvent::TouchDown,
                           [this](auto* sender, auto event) { kindTouched(sender, event); });
        button->setPosition(engine::Vec2(kind.x * s, kHeight * 0.5f * s));
        addChild(button);
        m_buttons.push_back(button);
    }
    // With -1 held, the next call is not taken for a repeat and really disables the first button.
    m_selectedIndex = -1;
    setSelectedIndex(0);
    return true;
}

void DrawPenTypeSegmentedControl::setSelectedIndex(int index)
{
    if (index == m_selectedIndex) return;
    // getButton gives null for -1 or an index past the end, so such an index is stored but
    // disables nothing. Going from 0 to 2 enables button 0 and disables button 2.
    if (CellButton* previous = getButton(m_selectedIndex)) previous->setEnabled(true);
    m_selectedIndex = index;
    if (CellButton* current = getButton(index)) current->setEnabled(false);
}

void DrawPenTypeSegmentedControl::kindTouched(engine::Ref* sender, engine::ControlEvent)
{
    engine::RefPtr<DrawPenTypeSegmentedControl> self(this);   // the listener may close the menu
    setSelectedIndex(static_cast<engine::Node*>(static_cast<engine::Button*>(sender))->getTag());
    // The selection is already updated, so the listener can read the new index. It runs from a
    // copy, which stays whole if the listener sets another callback.
    if (const engine::ObjectCallback call = m_onValueChanged) call(this);
}

void DrawPenTypeSegmentedControl::setKindColors(int kind, const std::vector<engine::Rgb>& colors)
{
    if (kind < 0 || size_t(kind) >= m_tintedIcons.size()) return;
    for (const TintedIcon& icon : m_tintedIcons[size_t(kind)]) {
        // A tint beyond the given colours keeps its sprites as they are: with one colour, tint 0
        // changes and tint 1 does not.
        if (icon.tint < 0 || size_t(icon.tint) >= colors.size()) continue;
        for (engine::Sprite* sprite : icon.sprites)
            if (sprite) sprite->setColor(colors[size_t(icon.tint)]);
    }
}

void DrawPenTypeSegmentedControl::setNormalPenColor(const engine::Rgb& color)
{
    setKindColors(pensMenuIndexOf(kBrushTypeNormalPen), {color});
}

void DrawPenTypeSegmentedControl::setLightPenColor(const engine::Rgb& color)
{
    setKindColors(pensMenuIndexOf(kBrushTypeLightPen), {color});
}

void DrawPenTypeSegmentedControl::setDoubleColorPenColor(const engine::Rgb& outside, const engine::Rgb& inside)
{
    // The order matters: tint 0 takes the outside colour and tint 1 the inside one.
    setKindColors(pensMenuIndexOf(kBrushTypeDoubleColorPen), {outside, inside});
}

void DrawPenTypeSegmentedControl::setChalkPenColor(const engine::Rgb& color)
{
    setKindColors(pensMenuIndexOf(kBrushTypeChalkPen), {color});
}

} // namespace clinic::studio
