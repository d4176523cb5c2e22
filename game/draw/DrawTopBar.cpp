/*
 * Draws the bar's buttons from a few stored values: the current tool, the pen kind and colour, and
 * the stamp. A new pen or stamp does not alter the button on show; a reload builds another one,
 * install swaps it for the old one, and the member then points at it. Setting an index therefore
 * shows nothing until the matching reload runs, while setSelectedButtonType acts on the present
 * buttons at once.
 */
#include "game/draw/DrawTopBar.h"

#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawTopBarButton.h"
#include "game/draw/ResourcesLoader.h"

#include <algorithm>

namespace clinic::studio {
namespace {

using engine::Rgb;

constexpr const char* kToolNormal = "draw_zjt1.png";
constexpr const char* kToolSelected = "draw_zjtd.png";

// Icon scales on the normal and on the second background.
constexpr float kBackIconScale[2] = {1.0f, 0.9f};
constexpr float kToolIconScale[2] = {0.7f, 1.0f};
constexpr float kStampIconScale[2] = {0.5f, 0.65f};

ResourcesLoader* resources() { return Singleton<ResourcesLoader>::instance(); }

// The pen button's icons, bottom to top: the kind's button pictures, tinted with its palette entry
// `colorIndex`. `colors` keeps the tints alive for the caller.
std::vector<ButtonIcon> penIcons(int penType, int colorIndex, PenColors& colors)
{
    const BrushKind* kind = pensMenuKind(penType);
    // A type without a kind gives a button with no icons.
    if (!kind) return {};
    colors = penColors(*kind, colorIndex);
    std::vector<ButtonIcon> icons;
    // The icons point into `colors`, so it must not change while they are in use. With two
    // colours, tint 1 points at the second, while −1 or 2 gives a null tint.
    for (const BrushButton::Icon& icon : kind->button.icons)
        icons.push_back({icon.frame, icon.tint >= 0 && size_t(icon.tint) < colors.size() ? &colors[size_t(icon.tint)] : nullptr});
    return icons;
}

// A button of two backgrounds: `normal` for the normal state, `second` for `secondState`, sized
// to the normal background's picture, without the zoom.
void dress(engine::Button* button, engine::NinePatchSprite* normal, engine::NinePatchSprite* second,
           engine::ControlState secondState)
{
    // Reads the normal background's size, so `normal` must not be null.
    button->setPreferredSize(normal->getOriginalSize());
    button->setBackgroundSpriteForState(normal, engine::ControlState::Normal);
    button->setBackgroundSpriteForState(second, secondState);
    button->setZoomOnTouchDown(false);
}

DrawTopBarButton* toolButton(const std::vector<ButtonIcon>& icons, const float (&scales)[2])
{
    DrawTopBarButton* button = engine::make<DrawTopBarButton>();
    if (!button) return nullptr;
    dress(button, backgroundWithIcons(kToolNormal, icons, scales[0]), backgroundWithIcons(kToolSelected, icons, scales[1]),
          engine::ControlState::Selected);
    return button;
}

} // namespace

bool DrawTopBar::init(float width, float height)
{
    if (!engine::Layer::init()) return false;
    // The reloads below read these values, and install reads the bar's height, so all of them are
    // set before the first button is made.
    m_selectedButtonType = kSelectedNone;
    m_penTypeSelectedIndex = m_penColorSelectedIndex = m_stampSelectedIndex = 0;
    setContentSize(engine::Size(width, height));
    if (engine::Sprite* background = engine::make<engine::Sprite>(kBackgroundPicture)) {
        background->setPosition(engine::Vec2(width * 0.5f, height * 0.5f));
        addChild(background, -1);
    }
    reloadBackButton();
    reloadPenButton();
    reloadStampButton();
    reloadEraserButton();
    reloadUndoButton();
    reloadCleanPageButton();
    return true;
}

DrawTopBarButton* DrawTopBar::buttonForType(int type) const
{
    switch (type) {
    case kSelectedPen: return m_penButton;
    case kSelectedStamp: return m_stampButton;
    case kSelectedEraser: return m_eraserButton;
    // kSelectedNone ends here too, so choosing it just deselects the previous button.
    default: return nullptr;
    }
}

void DrawTopBar::setSelectedButtonType(int type)
{
    if (type == m_selectedButtonType) return;
    // Looked up before the new type is stored. Going from pen to eraser, 0 to 2, this is the pen
    // button.
    DrawTopBarButton* previous = buttonForType(m_selectedButtonType);
    m_selectedButtonType = type;
    if (previous) previous->setSelected(false);
    if (DrawTopBarButton* current = buttonForType(type)) current->setSelected(true);
}

void DrawTopBar::install(engine::Button* old, engine::Button* button, const char* name, float x)
{
    // The old button goes even if the new one could not be made. It may be destroyed here, so the
    // caller overwrites its member right after.
    if (old) old->removeFromParentAndCleanup(true);
    if (!button) return;
    button->setName(name);
    // Anchored at the middle of its left edge, so x is where the button starts: kPenX = 56 at a UI
    // scale of 2 would give 112.
    button->setAnchorPoint(engine::Vec2(0, 0.5f));
    button->setPosition(engine::Vec2(x * kUiScale, getContentSize().height * 0.5f));
    addChild(button);
}

void DrawTopBar::reloadBackButton()
{
    engine::Button* button = engine::make<engine::Button>();
    if (button) {
        const std::vector<ButtonIcon> arrow = {{"draw_jtz.png"}};
        dress(button, backgroundWithIcons("draw_zfh1.png", arrow, kBackIconScale[0]),
              backgroundWithIcons("draw_zfh2.png", arrow, kBackIconScale[1]), engine::ControlState::Highlighted);
    }
    install(m_backButton, button, "back", kBackX);
    m_backButton = button;
}

void DrawTopBar::reloadPenButton()
{
    // Declared here so that the tints outlive the building of both backgrounds.
    PenColors colors;
    DrawTopBarButton* button = toolButton(penIcons(m_penTypeSelectedIndex, m_penColorSelectedIndex, colors), kToolIconScale);
    install(m_penButton, button, "pens", kPenX);
    m_penButton = button;
    // The new button has not been told that its tool is current, and setSelectedButtonType would
    // return early because the type has not changed, so the look is restored here.
    if (button && m_selectedButtonType == kSelectedPen) button->setSelected(true);
}

void DrawTopBar::reloadStampButton()
{
    const auto& stamps = resources()->getStampFiles();
    // Only the picture's index is clamped; the stored one stays as set. With 24 stamps, 30 shows
    // stamp 23 and −5 shows stamp 0. The list must hold at least one stamp.
    const std::string frame = stamps[std::clamp(m_stampSelectedIndex, 0, int(stamps.size()) - 1)].fileName;
    DrawTopBarButton* button = toolButton({{frame}}, kStampIconScale);
    install(m_stampButton, button, "stamps", kStampX);
    m_stampButton = button;
    if (button && m_selectedButtonType == kSelectedStamp) button->setSelected(true);
}

void DrawTopBar::reloadEraserButton()
{
    DrawTopBarButton* button = toolButton({{"draw_xp.png"}}, kToolIconScale);
    install(m_eraserButton, button, "eraser", kEraserX);
    m_eraserButton = button;
    if (button && m_selectedButtonType == kSelectedEraser) button->setSelected(true);
}

void DrawTopBar::reloadUndoButton()
{
    engine::Button* button = engine::make<engine::Button>();
    if (button) {
        const std::vector<ButtonIcon> arrow = {{"draw_cxic.png"}};
        static constexpr Rgb kGreyed{150, 140, 134};
        const std::vector<ButtonIcon> greyed = {{"draw_cxic.png", &kGreyed}};
        dress(button, backgroundWithIcons("draw_cxd1.png", arrow, kBackIconScale[0]),
              backgroundWithIcons("draw_cxd2.png", arrow, kBackIconScale[1]), engine::ControlState::Highlighted);
        // Undo is the one button here given a disabled look, which setUndoEnabled(false) brings
        // up.
        button->setBackgroundSpriteForState(backgroundWithIcons("draw_cxd3.png", greyed, kBackIconScale[0], 2),
                                            engine::ControlState::Disabled);
    }
    // The enabled state is kept only in the button, so it is read before install removes the old
    // one. The first button starts enabled.
    const bool enabled = m_undoButton ? m_undoButton->isEnabled() : true;
    install(m_undoButton, button, "undo", kUndoX);
    m_undoButton = button;
    if (button) button->setEnabled(enabled);
}

void DrawTopBar::reloadCleanPageButton()
{
    engine::Button* button = engine::make<engine::Button>();
    if (button) {
        const std::vector<ButtonIcon> page = {{"draw_qkic.png"}};
        dress(button, backgroundWithIcons("draw_qkd1.png", page, kBackIconScale[0]),
              backgroundWithIcons("draw_qkd2.png", page, kBackIconScale[1]), engine::ControlState::Highlighted);
    }
    // No tool type belongs to this button, so there is no selected state to restore.
    install(m_cleanPageButton, button, "clean_page", kCleanPageX);
    m_cleanPageButton = button;
}

void DrawTopBar::setUndoEnabled(bool enabled)
{
    if (m_undoButton && m_undoButton->isEnabled() != enabled) m_undoButton->setEnabled(enabled);
}

} // namespace clinic::studio
