#include "game/draw/DrawPensMenu.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ControlSlider.h"
#include "game/app/DDConstant.h"
#include "game/app/SHLanguages.h"
#include "game/draw/CPMenuControlButton.h"
#include "game/draw/CPSticker.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawPenTypeSegmentedControl.h"
#include "game/draw/DrawPensListLayer.h"
#include "game/draw/ResourcesLoader.h"
#include "game/draw/StarsBar.h"

#include <algorithm>

namespace TovrelDraw {
namespace {

// Title keys by pen type, as shown when the menu opens and when the kind is changed in it.
constexpr const char* kOpenTitles[5] = {"Pencil", "Highlighter", "Two-color pen", "Chalk", "Color Pen"};
constexpr const char* kChangeTitles[5] = {"Pencil", "Highlighter", "Two-color Pen", "Chalk", "Color Pen"};

// The panel's size should its picture be missing.
constexpr float kFallbackWidth = 290, kFallbackHeight = 400;

// The width slider's invisible track (the panel picture draws the groove).
constexpr float kSliderWidth = 170, kSliderHeight = 37;

const char* titleKey(const char* const (&keys)[5], int penType) { return keys[std::clamp(penType, 0, 4)]; }

// The title's room between the stars beside it (points, before the UI scale): a longer title
// ("Two-color Pen", the Japanese highlighter) is scaled down to it instead of running into them.
constexpr float kTitleRoom = 124;

void fitTitle(engine::Node* title)
{
    const float width = title->getContentSize().width;
    const float room = kTitleRoom * DDConstant::s_scale;
    title->setScale(width > room ? room / width : 1);
}

ResourcesLoader* resources() { return CPSingleton<ResourcesLoader>::instance(); }

const DoubleColor& doubleColor(int index)
{
    const auto& pairs = resources()->getDoubleColors();
    return pairs[std::clamp(index, 0, int(pairs.size()) - 1)];
}

// The colour index the grid marks for a pen type (the random-colour pen has one cell).
int colorIndexOf(const DrawPensMenu::DataControl& d)
{
    switch (d.penType) {
    case 0: return d.normalPenColorIndex;
    case 1: return d.lightPenColorIndex;
    case 2: return d.doubleColorPenColorIndex;
    case 3: return d.chalkPenColorIndex;
    default: return 0;
    }
}

} // namespace

DrawPensMenu* DrawPensMenu::create()
{
    auto* menu = new DrawPensMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool DrawPensMenu::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    const float s = DDConstant::s_scale;
    const engine::Size size = getContentSize();

    m_pBackground = panelPicture(kBackgroundPicture, engine::Size(kFallbackWidth * s, kFallbackHeight * s));
    const engine::Size bg = m_pBackground->getContentSize();
    m_pBackground->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f - 35 * s));
    addChild(m_pBackground, -999);

    const engine::Vec2 closeAt((size.width + bg.width) * 0.5f - 15 * s, (size.height + bg.height) * 0.5f - 50 * s);
    if (engine::Node* close = closeButton(this, control_selector(DrawPensMenu::closeTouched), closeAt)) {
        addChild(close, 999);
        m_pCloseButton = close;
    }

    m_pTitleSticker = titleSticker(SHSupports::SHLanguages::curLanguages()->valueForString("Pencil"), &m_pTitleLabel);
    if (m_pTitleSticker) {
        fitTitle(m_pTitleSticker);
        m_pTitleSticker->setPosition(engine::Vec2(bg.width * 0.5f, bg.height - 34 * s));
        m_pBackground->addChild(m_pTitleSticker);
    }
    if (StarsBar* stars = StarsBar::create()) {
        stars->setPosition(engine::Vec2(bg.width * 0.5f, bg.height - 16 * s));
        m_pBackground->addChild(stars);
    }

    engine::Sprite* track = engine::Sprite::create();
    engine::Sprite* progress = engine::Sprite::create();
    track->setContentSize(engine::Size(kSliderWidth * s, kSliderHeight * s));
    progress->setContentSize(engine::Size(kSliderWidth * s, kSliderHeight * s));
    m_pPenWidthSlider = engine::ControlSlider::create(track, progress, engine::Sprite::createWithSpriteFrameName("draw_tan.png"));
    if (m_pPenWidthSlider) {
        m_pPenWidthSlider->setDefaultTouchPriority(CPMenuControlButton::kTouchPriority);
        m_pPenWidthSlider->setMinimumValue(0);
        m_pPenWidthSlider->setMaximumValue(1);
        m_pPenWidthSlider->setValue(0.5f);
        m_pPenWidthSlider->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_pPenWidthSlider->setPosition(engine::Vec2(bg.width * 0.5f - 28 * s, 72 * s));
        m_pPenWidthSlider->addTargetWithActionForControlEvents(this, control_selector(DrawPensMenu::widthChanged),
                                                               engine::ControlEvent::ValueChanged);
        m_pBackground->addChild(m_pPenWidthSlider);
    }
    m_pPenWidthIndicator = engine::Sprite::create(kIndicatorPicture);
    if (m_pPenWidthIndicator) {
        m_pPenWidthIndicator->setColor(engine::Color3B{255, 255, 255});
        m_pPenWidthIndicator->setPosition(engine::Vec2(bg.width * 0.5f + 100 * s, 72 * s));
        m_pBackground->addChild(m_pPenWidthIndicator);
    }

    m_pPenTypeSegmentedControl = DrawPenTypeSegmentedControl::create();
    if (!m_pPenTypeSegmentedControl) return false;
    m_pPenTypeSegmentedControl->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_pPenTypeSegmentedControl->setPosition(engine::Vec2(bg.width * 0.5f, bg.height - 68 * s));
    m_pPenTypeSegmentedControl->setListener(this);
    m_pPenTypeSegmentedControl->setValueChangedSelector(callfuncO_selector(DrawPensMenu::penTypeChanged));
    m_pBackground->addChild(m_pPenTypeSegmentedControl);

    m_pDrawPensListLayer = DrawPensListLayer::create(250 * s, 210 * s);
    if (!m_pDrawPensListLayer) return false;
    m_pDrawPensListLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_pDrawPensListLayer->setPosition(engine::Vec2(bg.width * 0.5f, bg.height * 0.5f));
    m_pDrawPensListLayer->setListener(this);
    m_pDrawPensListLayer->setValueChangedSelector(callfuncO_selector(DrawPensMenu::colorChanged));
    m_pBackground->addChild(m_pDrawPensListLayer);
    fitPanel(this, m_pBackground, {m_pBackground, m_pCloseButton});
    return true;
}

float DrawPensMenu::indicatorScale(const DataControl& d)
{
    switch (d.penType) {
    case 0: return d.normalPenWidth;
    case 1: return 2 * d.lightPenWidth;
    case 2: return 2 * d.doubleColorPenWidth;
    case 3: return d.chalkPenWidth;
    default: return d.randomColorPenWidth;
    }
}

float DrawPensMenu::sliderValue(const DataControl& d)
{
    float v = 0;
    switch (d.penType) {
    case 0: v = (d.normalPenWidth - 0.5f) * 0.5f; break;
    case 1: v = 2 * d.lightPenWidth; break;
    case 2: v = 2 * d.doubleColorPenWidth; break;
    case 3: v = d.chalkPenWidth; break;
    default: v = d.randomColorPenWidth; break;
    }
    return std::clamp(v, 0.0f, 1.0f);
}

void DrawPensMenu::setDataControl(const DataControl& data)
{
    m_obDataControl = data;
    ResourcesLoader* r = resources();
    m_pPenTypeSegmentedControl->setSelectedIndex(data.penType);
    m_pPenTypeSegmentedControl->setNormalPenColor(r->getUsedColorAtIndex(data.normalPenColorIndex));
    m_pPenTypeSegmentedControl->setLightPenColor(r->getUsedColorAtIndex(data.lightPenColorIndex));
    const DoubleColor& pair = doubleColor(data.doubleColorPenColorIndex);
    m_pPenTypeSegmentedControl->setDoubleColorPenColor(pair.outside, pair.inside);
    m_pPenTypeSegmentedControl->setChalkPenColor(r->getUsedColorAtIndex(data.chalkPenColorIndex));
    showPenType(titleKey(kOpenTitles, data.penType));
}

void DrawPensMenu::showPenType(const char* key)
{
    m_pDrawPensListLayer->setPenType(m_obDataControl.penType);
    m_pDrawPensListLayer->setSelectedIndex(colorIndexOf(m_obDataControl));
    const float scale = indicatorScale(m_obDataControl);
    if (m_pPenWidthIndicator) m_pPenWidthIndicator->setScale(scale);
    if (m_pPenWidthSlider) m_pPenWidthSlider->setValue(sliderValue(m_obDataControl));
    if (m_pTitleLabel && m_pTitleSticker) {
        m_pTitleLabel->setString(SHSupports::SHLanguages::curLanguages()->valueForString(key));
        m_pTitleSticker->reload();
        fitTitle(m_pTitleSticker);
    }
}

void DrawPensMenu::notify(engine::SEL_CallFuncO selector)
{
    if (m_pListener && selector) (m_pListener->*selector)(this);
}

void DrawPensMenu::penTypeChanged(engine::Ref*)
{
    engine::RefPtr<DrawPensMenu> self(this);
    m_obDataControl.penType = m_pPenTypeSegmentedControl->getSelectedIndex();
    showPenType(titleKey(kChangeTitles, m_obDataControl.penType));
    notify(m_pPenStyleChangedSelector);
}

void DrawPensMenu::colorChanged(engine::Ref*)
{
    engine::RefPtr<DrawPensMenu> self(this);   // closing may take the menu off the stage
    const int i = m_pDrawPensListLayer->getSelectedIndex();
    ResourcesLoader* r = resources();
    DataControl& d = m_obDataControl;
    switch (d.penType) {
    case 0:
        d.normalPenColorIndex = i;
        m_pPenTypeSegmentedControl->setNormalPenColor(r->getUsedColorAtIndex(i));
        break;
    case 1:
        d.lightPenColorIndex = i;
        m_pPenTypeSegmentedControl->setLightPenColor(r->getUsedColorAtIndex(i));
        break;
    case 2: {
        d.doubleColorPenColorIndex = i;
        const DoubleColor& pair = doubleColor(i);
        m_pPenTypeSegmentedControl->setDoubleColorPenColor(pair.outside, pair.inside);
        break;
    }
    case 3:
        d.chalkPenColorIndex = i;
        m_pPenTypeSegmentedControl->setChalkPenColor(r->getUsedColorAtIndex(i));
        break;
    default:
        break;
    }
    notify(m_pPenStyleChangedSelector);
    notify(m_pCloseSelector);
}

void DrawPensMenu::widthChanged(engine::Ref*, engine::ControlEvent)
{
    const float v = m_pPenWidthSlider->getValue();
    DataControl& d = m_obDataControl;
    float scale = v;
    switch (d.penType) {
    case 0:
        d.normalPenWidth = 2 * v + 0.5f;
        scale = d.normalPenWidth;
        break;
    case 1:
        d.lightPenWidth = 0.5f * v;
        scale = 2 * d.lightPenWidth;
        break;
    case 2:
        d.doubleColorPenWidth = 0.5f * v;
        scale = 2 * d.doubleColorPenWidth;
        break;
    case 3:
        d.chalkPenWidth = v;
        break;
    default:
        d.randomColorPenWidth = v;
        break;
    }
    if (m_pPenWidthIndicator) m_pPenWidthIndicator->setScale(scale);
}

void DrawPensMenu::closeTouched(engine::Ref*, engine::ControlEvent)
{
    engine::RefPtr<DrawPensMenu> self(this);
    notify(m_pCloseSelector);
}

void DrawPensMenu::keyBackClicked()
{
    engine::RefPtr<DrawPensMenu> self(this);
    notify(m_pCloseSelector);
}

} // namespace TovrelDraw
