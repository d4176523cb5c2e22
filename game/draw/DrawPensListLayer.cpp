/*
 * Shows the cells of one pen type at a time and rebuilds them when the type changes. setPenType
 * makes a cell for each palette entry, or a single one for a kind with a lone cell, then passes
 * them to setAllButtons before setLayout arranges them. A touch turns the cell's tag back into an
 * index, selects it and calls the listener.
 */
#include "game/draw/DrawPensListLayer.h"

#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "game/draw/CellButton.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawCellGrid.h"
#include "game/draw/BrushKinds.h"

#include <algorithm>

namespace clinic::studio {
namespace {

constexpr const char* kCellNormal = "draw_xzd1.png";
constexpr const char* kCellSelected = "draw_xzd.png";
// Swatches per row of the grid (four rows of six for a palette of 24).
constexpr int kSwatchesPerRow = 6;

// Rows of `count` cells, kSwatchesPerRow each, the last one shorter.
std::vector<int> rowsOf(int count)
{
    // A count of 14 gives rows of 6, 6 and 2; a count of 0 gives no rows.
    std::vector<int> rows;
    for (int left = count; left > 0; left -= kSwatchesPerRow) rows.push_back(std::min(left, kSwatchesPerRow));
    return rows;
}

} // namespace

bool DrawPensListLayer::init(float width, float height)
{
    if (!engine::Node::init()) return false;
    setContentSize(engine::Size(width, height));
    m_onValueChanged = nullptr;
    // No type is held yet, so the call below gets past the check for an unchanged type and builds
    // the first cells.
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
    // A null kind, or one with neither palette nor lone cell, leaves both lists empty, and the old
    // cells are replaced by none.
    const BrushKind* kind = pensMenuKind(type);
    if (kind && kind->palette) {
        // The icons below hold pointers into these entries, so the list has to stay alive and
        // unchanged until the backgrounds are made.
        const std::vector<PenColors> entries = kind->palette();
        for (size_t k = 0; k < entries.size(); ++k) {
            std::vector<ButtonIcon> icons;
            for (const SwatchIcon& swatch : kind->swatch)
                icons.push_back({swatch.frame, swatch.tint >= 0 && size_t(swatch.tint) < entries[k].size()
                                                   ? &entries[k][size_t(swatch.tint)]
                                                   : nullptr});
            CellButton* button = makeCell(backgroundWithIcons(kCellNormal, icons, kind->swatchScale),
                                          backgroundWithIcons(kCellSelected, icons, kind->swatchScale, kind->swatchDown));
            if (!button) continue;
            // Numbered by palette entry, not by cells made: if entry 3 yields no button, the next
            // one is still tagged for entry 4.
            button->setTag(kCellTagBase + static_cast<int>(k));
            cells.emplace_back(button);
        }
        rows = rowsOf(int(entries.size()));
    } else if (kind && kind->loneCell) {
        if (CellButton* button = makeCell(backgroundWithIcons(kind->loneCell, {}, 1), nullptr)) {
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
    // Only this assigns the index here; setPenType does not reset it when the cells change.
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
    // Undoes the offset added in setPenType: a tag of kCellTagBase + 7 selects index 7.
    setSelectedIndex(static_cast<CellButton*>(sender)->getTag() - kCellTagBase);
    if (const engine::ObjectCallback call = m_onValueChanged) call(this);
}

} // namespace clinic::studio
