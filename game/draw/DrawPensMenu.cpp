/*
 * Builds the pens panel and keeps its controls in step with one record of choices, m_dataControl.
 * The owner's choices enter through setDataControl, which tints the kind row and has showPenType
 * refresh the grid, slider, preview and title from the record. Touches come back through the
 * handlers bound in init: they write the new kind, colour or width into the record first and only
 * then notify, so an owner reading getDataControl inside a callback sees the new choice. Handlers
 * that notify hold a reference to the menu, because the callback may drop the owner's.
 */
#include "game/draw/DrawPensMenu.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"
#include "game/app/Languages.h"
#include "game/draw/BrushKinds.h"
#include "game/draw/MenuButton.h"
#include "game/draw/Sticker.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawPenTypeSegmentedControl.h"
#include "game/draw/DrawPensListLayer.h"
#include "game/draw/StarsBar.h"

#include <algorithm>

namespace clinic::studio {
namespace {

// The panel's size should its picture be missing.
constexpr float kFallbackWidth = 290, kFallbackHeight = 400;

// The width slider's invisible track (the panel picture draws the groove).
constexpr float kSliderWidth = 170, kSliderHeight = 37;

// The title key of a menu index (the nearest kind's when out of range), as the menu opens or as
// the kind is picked in it.
const char* titleKey(int penType, bool opening)
{
    const BrushKind* kind = pensMenuKind(penType);
    if (!kind) return "";
    return opening ? kind->openTitle : kind->changeTitle;
}

// The title's room between the stars beside it (points, before the UI scale): a longer title
// ("Two-color Pen", the Japanese highlighter) is scaled down to it instead of running into them.
constexpr float kTitleRoom = 124;

// Only shrinks: at a UI scale of 1, a title 155 wide gets 124 / 155 = 0.8, while one 100 wide gets
// 1. The scale is set in both cases, so a short title following a long one returns to full size.
void fitTitle(engine::Node* title)
{
    const float width = title->getContentSize().width;
    const float room = kTitleRoom * kUiScale;
    title->setScale(width > room ? room / width : 1);
}

// The colour index the grid marks for the current kind (a kind without a palette has one cell).
int colorIndexOf(const DrawPensMenu::DataControl& d)
{
    const BrushKind* kind = pensMenuKind(d.penType);
    return kind && kind->palette ? chosenColorIndex(d, *kind) : 0;
}

} // namespace

// The segmented control and the grid are required, and init fails without them, because
// setDataControl and showPenType use both unchecked. The slider, preview dot, title and close
// button may be null and are tested before use.
bool DrawPensMenu::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    const float s = kUiScale;
    const engine::Size size = getContentSize();

    m_background = panelPicture(kBackgroundPicture, engine::Size(kFallbackWidth * s, kFallbackHeight * s));
    const engine::Size bg = m_background->getContentSize();
    m_background->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f - 35 * s));
    addChild(m_background, -999);

    // In layer coordinates, unlike the parts placed inside the panel. The panel's centre is
    // lowered by 35, so 50 below the uncentred top edge is 15 below the real one, matching the 15
    // in from the right edge.
    const engine::Vec2 closeAt((size.width + bg.width) * 0.5f - 15 * s, (size.height + bg.height) * 0.5f - 50 * s);
    if (engine::Node* close = closeButton([this](auto* sender, auto event) { closeTouched(sender, event); }, closeAt)) {
        addChild(close, 999);
        m_closeButton = close;
    }

    // A first text only: showPenType replaces it through m_titleLabel once the choices are set.
    m_titleSticker = titleSticker(clinic::Languages::curLanguages()->valueForString("Pencil"), &m_titleLabel);
    if (m_titleSticker) {
        fitTitle(m_titleSticker);
        m_titleSticker->setPosition(engine::Vec2(bg.width * 0.5f, bg.height - 34 * s));
        m_background->addChild(m_titleSticker);
    }
    if (StarsBar* stars = engine::make<StarsBar>()) {
        stars->setPosition(engine::Vec2(bg.width * 0.5f, bg.height - 16 * s));
        m_background->addChild(stars);
    }

    engine::Sprite* track = engine::make<engine::Sprite>();
    engine::Sprite* progress = engine::make<engine::Sprite>();
    track->setContentSize(engine::Size(kSliderWidth * s, kSliderHeight * s));
    progress->setContentSize(engine::Size(kSliderWidth * s, kSliderHeight * s));
    m_penWidthSlider = engine::make<engine::Slider>(track, progress, engine::make<engine::Sprite>(engine::FrameName{"draw_tan.png"}));
    if (m_penWidthSlider) {
        m_penWidthSlider->setDefaultTouchPriority(MenuButton::kTouchPriority);
        m_penWidthSlider->setMinimumValue(0);
        m_penWidthSlider->setMaximumValue(1);
        m_penWidthSlider->setValue(0.5f);
        m_penWidthSlider->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_penWidthSlider->setPosition(engine::Vec2(bg.width * 0.5f - 28 * s, 72 * s));
        // Added after the starting value of 0.5 is set, so that value cannot reach widthChanged
        // and be stored as a chosen width.
        m_penWidthSlider->addHandler(this, engine::ControlEvent::ValueChanged,
                                     [this](auto* sender, auto event) { widthChanged(sender, event); });
        m_background->addChild(m_penWidthSlider);
    }
    m_penWidthIndicator = engine::make<engine::Sprite>(kIndicatorPicture);
    if (m_penWidthIndicator) {
        m_penWidthIndicator->setColor(engine::Rgb{255, 255, 255});
        m_penWidthIndicator->setPosition(engine::Vec2(bg.width * 0.5f + 100 * s, 72 * s));
        m_background->addChild(m_penWidthIndicator);
    }

    m_penTypeSegmentedControl = engine::make<DrawPenTypeSegmentedControl>();
    if (!m_penTypeSegmentedControl) return false;
    m_penTypeSegmentedControl->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_penTypeSegmentedControl->setPosition(engine::Vec2(bg.width * 0.5f, bg.height - 68 * s));
    m_penTypeSegmentedControl->setOnValueChanged([this](engine::Ref* sender) { penTypeChanged(sender); });
    m_background->addChild(m_penTypeSegmentedControl);

    m_drawPensListLayer = engine::make<DrawPensListLayer>(250 * s, 210 * s);
    if (!m_drawPensListLayer) return false;
    m_drawPensListLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_drawPensListLayer->setPosition(engine::Vec2(bg.width * 0.5f, bg.height * 0.5f));
    m_drawPensListLayer->setOnValueChanged([this](engine::Ref* sender) { colorChanged(sender); });
    m_background->addChild(m_drawPensListLayer);
    // The close button is listed beside the background because it is a child of the layer; the
    // other parts hang from the background.
    fitPanel(this, m_background, {m_background, m_closeButton});
    return true;
}

float DrawPensMenu::indicatorScale(const DataControl& d)
{
    const BrushKind* kind = pensMenuKind(d.penType);
    return kind ? kind->previewPerWidth * chosenWidth(d, *kind) : 1;
}

float DrawPensMenu::sliderValue(const DataControl& d)
{
    const BrushKind* kind = pensMenuKind(d.penType);
    if (!kind || kind->widthPerSlider == 0) return 0;
    // For the normal pen (0.5 + 2v), a width of 1 gives (1 - 0.5) / 2 = 0.25, and a width of 3
    // gives 1.25, clamped to 1. The test above keeps a row with no slider range from dividing by
    // zero.
    const float v = (chosenWidth(d, *kind) - kind->widthAtZero) / kind->widthPerSlider;
    return std::clamp(v, 0.0f, 1.0f);
}

void DrawPensMenu::setDataControl(const DataControl& data)
{
    // Stored before anything is shown, since showPenType reads the record and not the argument.
    m_dataControl = data;
    m_penTypeSegmentedControl->setSelectedIndex(data.penType);
    const std::vector<const BrushKind*> kinds = pensMenuKinds();
    // Each kind with a palette is tinted with its own remembered colour, not just the selected
    // kind.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i]->palette)
            m_penTypeSegmentedControl->setKindColors(int(i), penColors(*kinds[i], chosenColorIndex(data, *kinds[i])));
    showPenType(titleKey(data.penType, true));
}

void DrawPensMenu::showPenType(const char* key)
{
    m_drawPensListLayer->setPenType(m_dataControl.penType);
    // Must follow setPenType, which leaves no cell chosen when it builds a new kind's cells.
    m_drawPensListLayer->setSelectedIndex(colorIndexOf(m_dataControl));
    const float scale = indicatorScale(m_dataControl);
    if (m_penWidthIndicator) m_penWidthIndicator->setScale(scale);
    if (m_penWidthSlider) m_penWidthSlider->setValue(sliderValue(m_dataControl));
    if (m_titleLabel && m_titleSticker) {
        m_titleLabel->setString(clinic::Languages::curLanguages()->valueForString(key));
        // The sticker is rebuilt after its label changes and fitted last, because the fit depends
        // on the new text's width.
        m_titleSticker->reload();
        fitTitle(m_titleSticker);
    }
}

void DrawPensMenu::notify(const engine::ObjectCallback& callback)
{
    // A copy: the call may replace the callbacks or close this menu.
    if (const engine::ObjectCallback call = callback) call(this);
}

// Colours and widths are kept per kind, so switching kinds shows the new kind's own choices and
// switching back restores the old ones.
void DrawPensMenu::penTypeChanged(engine::Ref*)
{
    engine::RefPtr<DrawPensMenu> self(this);
    m_dataControl.penType = m_penTypeSegmentedControl->getSelectedIndex();
    showPenType(titleKey(m_dataControl.penType, false));
    notify(m_onPenStyleChanged);
}

void DrawPensMenu::colorChanged(engine::Ref*)
{
    engine::RefPtr<DrawPensMenu> self(this);   // closing may take the menu off the stage
    const int i = m_drawPensListLayer->getSelectedIndex();
    // A kind without a palette (the random-colour pen) has nothing to keep.
    const BrushKind* kind = pensMenuKind(m_dataControl.penType);
    if (kind && kind->palette) {
        chooseColorIndex(m_dataControl, *kind, i);
        m_penTypeSegmentedControl->setKindColors(pensMenuIndexOf(kind->type), penColors(*kind, i));
    }
    // The style change goes first so the owner has the new colour before it is asked to close. The
    // rainbow cell sends both too, though it stores nothing.
    notify(m_onPenStyleChanged);
    notify(m_onClose);
}

// Takes no extra reference to the menu, as it calls no owner callback. For the normal pen, a
// slider value of 0.75 stores 0.5 + 2 × 0.75 = 2.
void DrawPensMenu::widthChanged(engine::Ref*, engine::ControlEvent)
{
    const float v = m_penWidthSlider->getValue();
    const BrushKind* kind = pensMenuKind(m_dataControl.penType);
    if (!kind) return;
    const float width = kind->widthAtZero + kind->widthPerSlider * v;
    chooseWidth(m_dataControl, *kind, width);
    if (m_penWidthIndicator) m_penWidthIndicator->setScale(kind->previewPerWidth * width);
}

// Needs no saving step: the record already holds the latest width when the owner reads it.
void DrawPensMenu::closeTouched(engine::Ref*, engine::ControlEvent)
{
    engine::RefPtr<DrawPensMenu> self(this);
    notify(m_onClose);
}

void DrawPensMenu::onBackKey()
{
    engine::RefPtr<DrawPensMenu> self(this);
    notify(m_onClose);
}

} // namespace clinic::studio
