#include "game/draw/DrawPensListLayer.h"

#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "game/draw/CellButton.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawCellGrid.h"
#include "game/draw/ResourcesLoader.h"

namespace clinic::studio {
namespace {

using engine::Rgb;

constexpr const char* kCellNormal = "draw_xzd1.png";
constexpr const char* kCellSelected = "draw_xzd.png";
constexpr const char* kRandomCell = "draw_cbd.png";

// Swatch offsets down on the selected background, by pen type 0 to 3.
constexpr float kSelectedOffset[4] = {1, 1, 2, 4};
// The light pen's swatch is drawn large and shown at this scale.
constexpr float kLightSwatchScale = 0.6f;

// The swatch colours of pen `k` of kind `type`: [0] the first icon's tint, [1] the second's.
struct Swatch {
    Rgb tints[2];
    int count;
};

std::vector<Swatch> swatches(int type)
{
    const ResourcesLoader* r = Singleton<ResourcesLoader>::instance();
    std::vector<Swatch> out;
    switch (type) {
    case 0:
        for (const auto& pen : r->getNormalPenFiles()) out.push_back({{pen.color, {}}, 1});
        break;
    case 1:
        for (const auto& pen : r->getLightPenFiles()) out.push_back({{pen.color, {}}, 1});
        break;
    case 2:
        for (const auto& pen : r->getDoubleColorPenFiles()) out.push_back({{pen.insideColor, pen.outsideColor}, 2});
        break;
    case 3:
        for (const auto& pen : r->getChalkPenFiles()) out.push_back({{pen.color, {}}, 1});
        break;
    default:
        break;
    }
    return out;
}

std::vector<ButtonIcon> swatchIcons(int type, const Swatch& swatch)
{
    switch (type) {
    case 0: return {{"draw_qbbc.png", &swatch.tints[0]}};
    case 1: return {{"draw_scb.png", &swatch.tints[0]}};
    case 2: return {{"draw_sscb1.png", &swatch.tints[0]}, {"draw_sscb2.png", &swatch.tints[1]}};
    default: return {{"draw_fbbc.png", &swatch.tints[0]}};
    }
}

} // namespace

bool DrawPensListLayer::init(float width, float height)
{
    if (!engine::Node::init()) return false;
    setContentSize(engine::Size(width, height));
    m_onValueChanged = nullptr;
    m_penType = -1;
    setPenType(kNormalPen);
    return true;
}

void DrawPensListLayer::setPenType(int type)
{
    if (type == m_penType) return;
    m_penType = type;
    CellList cells;
    std::vector<int> rows;
    if (type >= kNormalPen && type <= kChalkPen) {
        const float scale = type == kLightPen ? kLightSwatchScale : 1.0f;
        const std::vector<Swatch> all = swatches(type);
        for (size_t k = 0; k < all.size(); ++k) {
            const std::vector<ButtonIcon> icons = swatchIcons(type, all[k]);
            CellButton* button = makeCell(backgroundWithIcons(kCellNormal, icons, scale),
                                                   backgroundWithIcons(kCellSelected, icons, scale, kSelectedOffset[type]));
            if (!button) continue;
            button->setTag(kCellTagBase + static_cast<int>(k));
            cells.emplace_back(button);
        }
        rows = {6, 6, 6, 6};
    } else {
        if (CellButton* button = makeCell(backgroundWithIcons(kRandomCell, {}, 1), nullptr)) {
            button->setTag(kCellTagBase);
            cells.emplace_back(button);
        }
        rows = {1};
    }
    for (const auto& button : cells)
        button->addHandler(this, engine::ControlEvent::TouchDown,
                           [this](auto* sender, auto event) { cellTouched(sender, event); });
    setAllButtons(std::move(cells));
    setLayout(rows);
}

void DrawPensListLayer::setAllButtons(std::vector<engine::RefPtr<CellButton>> buttons)
{
    replaceCells(this, m_allButtons, std::move(buttons));
}

void DrawPensListLayer::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    chooseCell(m_allButtons, index);
}

void DrawPensListLayer::setLayout(const std::vector<int>& rows)
{
    m_layout = rows;
    layOutCells(this, m_allButtons, rows);
}

void DrawPensListLayer::cellTouched(engine::Ref* sender, engine::ControlEvent)
{
    engine::RefPtr<DrawPensListLayer> self(this);   // the listener may close the menu
    setSelectedIndex(static_cast<CellButton*>(sender)->getTag() - kCellTagBase);
    if (const engine::ObjectCallback call = m_onValueChanged) call(this);
}

} // namespace clinic::studio
