#include "game/draw/DrawPenTypeSegmentedControl.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/CellButton.h"
#include "game/draw/DrawButtonParts.h"

namespace clinic::studio {
namespace {

using Sprites = DrawPenTypeSegmentedControl;

constexpr float kWidth = 264, kHeight = 54;
constexpr float kIconScaleNormal = 0.58f, kIconScaleSelected = 0.82f;

struct KindIcon {
    const char* frame;
    int colorSprite;   // a ColorSprite, or -1 for an untinted icon
};

struct Kind {
    float x;
    const char* normal;
    const char* selected;
    KindIcon icons[3];
    int iconCount;
};

const Kind kKinds[DrawPenTypeSegmentedControl::kKindCount] = {
    {27, "draw_uiz.png", "draw_uizd.png", {{"draw_qbicd.png", Sprites::kNormalColor}, {"draw_qbic.png", -1}}, 2},
    {80, "draw_uizj.png", "draw_uizjd.png",
     {{"draw_ygbicd.png", Sprites::kLightColor}, {"draw_ygbic.png", -1}, {"draw_ygbicg.png", Sprites::kLightLight}}, 3},
    {132, "draw_uizj.png", "draw_uizjd.png",
     {{"draw_ssicd1.png", Sprites::kDoubleColor1}, {"draw_ssicd2.png", Sprites::kDoubleColor2}, {"draw_ssic.png", -1}}, 3},
    {184, "draw_uizj.png", "draw_uizjd.png", {{"draw_fbicd.png", Sprites::kChalkColor}, {"draw_fbic.png", -1}}, 2},
    {237, "draw_uiy.png", "draw_uiyd.png", {{"draw_sbic.png", -1}}, 1},
};

} // namespace

DrawPenTypeSegmentedControl* DrawPenTypeSegmentedControl::create()
{
    auto* control = new DrawPenTypeSegmentedControl();
    if (!control->init()) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool DrawPenTypeSegmentedControl::init()
{
    if (!engine::Node::init()) return false;
    const float s = kUiScale;
    setContentSize(engine::Size(kWidth * s, kHeight * s));
    for (int k = 0; k < kKindCount; ++k) {
        const Kind& kind = kKinds[k];
        std::vector<ButtonIcon> icons;
        for (int i = 0; i < kind.iconCount; ++i) icons.push_back({kind.icons[i].frame});
        std::vector<engine::Sprite*> normalIcons, selectedIcons;
        engine::NinePatchSprite* normal = backgroundWithIcons(kind.normal, icons, kIconScaleNormal, 0, &normalIcons);
        engine::NinePatchSprite* selected = backgroundWithIcons(kind.selected, icons, kIconScaleSelected, 0, &selectedIcons);
        for (int i = 0; i < kind.iconCount; ++i) {
            const int which = kind.icons[i].colorSprite;
            if (which < 0) continue;
            m_colorSprites[which][0] = normalIcons[i];
            m_colorSprites[which][1] = selectedIcons[i];
        }
        CellButton* button = CellButton::create();
        if (!button) return false;
        button->setPreferredSize(normal->getOriginalSize());
        button->setBackgroundSpriteForState(normal, engine::ControlState::Normal);
        button->setBackgroundSpriteForState(selected, engine::ControlState::Disabled);
        button->setZoomOnTouchDown(false);
        button->setTag(k);
        button->addTargetWithActionForControlEvents(this, control_selector(DrawPenTypeSegmentedControl::kindTouched),
                                                    engine::ControlEvent::TouchDown);
        button->setPosition(engine::Vec2(kind.x * s, kHeight * 0.5f * s));
        addChild(button);
        m_buttons[k] = button;
    }
    m_selectedIndex = -1;
    setSelectedIndex(0);
    return true;
}

void DrawPenTypeSegmentedControl::setSelectedIndex(int index)
{
    if (index == m_selectedIndex) return;
    if (CellButton* previous = getButton(m_selectedIndex)) previous->setEnabled(true);
    m_selectedIndex = index;
    if (CellButton* current = getButton(index)) current->setEnabled(false);
}

void DrawPenTypeSegmentedControl::kindTouched(engine::Ref* sender, engine::ControlEvent)
{
    engine::RefPtr<DrawPenTypeSegmentedControl> self(this);   // the listener may close the menu
    setSelectedIndex(static_cast<engine::Node*>(static_cast<engine::Button*>(sender))->getTag());
    if (m_listener && m_valueChangedSelector) (m_listener->*m_valueChangedSelector)(this);
}

void DrawPenTypeSegmentedControl::tint(ColorSprite which, const engine::Rgb& color)
{
    for (engine::Sprite* sprite : m_colorSprites[which])
        if (sprite) sprite->setColor(color);
}

void DrawPenTypeSegmentedControl::setNormalPenColor(const engine::Rgb& color) { tint(kNormalColor, color); }

void DrawPenTypeSegmentedControl::setLightPenColor(const engine::Rgb& color)
{
    tint(kLightColor, color);
    tint(kLightLight, color);
}

void DrawPenTypeSegmentedControl::setDoubleColorPenColor(const engine::Rgb& outside, const engine::Rgb& inside)
{
    tint(kDoubleColor1, outside);
    tint(kDoubleColor2, inside);
}

void DrawPenTypeSegmentedControl::setChalkPenColor(const engine::Rgb& color) { tint(kChalkColor, color); }

} // namespace clinic::studio
