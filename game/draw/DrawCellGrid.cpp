/*
 * Makes the button cells of a grid, swaps one set for another, marks the chosen one and places
 * them. The chosen cell is the disabled one, so its look comes from the background set for the
 * disabled state.
 */
#include "game/draw/DrawCellGrid.h"

#include "engine/scene/NinePatchSprite.h"
#include "game/draw/DrawButtonParts.h"

namespace clinic::studio {

CellButton* makeCell(engine::NinePatchSprite* normal, engine::NinePatchSprite* selected)
{
    CellButton* button = CellButton::create();
    if (!button) return nullptr;
    button->setPreferredSize(normal->getOriginalSize());
    button->setBackgroundSpriteForState(normal, engine::ControlState::Normal);
    if (selected) button->setBackgroundSpriteForState(selected, engine::ControlState::Disabled);
    button->setZoomOnTouchDown(false);
    return button;
}

void replaceCells(engine::Node* grid, CellList& held, CellList cells)
{
    for (const auto& cell : held) {
        // The retain and autorelease pair outlasts `held`, whose references go when it is
        // overwritten below.
        cell->retain();
        cell->autorelease();
        if (cell->getParent() == grid) grid->removeChild(cell.get(), true);
    }
    held = std::move(cells);
    for (const auto& cell : held) grid->addChild(cell.get());
}

void chooseCell(const CellList& cells, int index)
{
    // Enabling all first undoes the earlier choice; an index such as -1 then leaves none chosen.
    for (const auto& cell : cells) cell->setEnabled(true);
    if (index >= 0 && index < static_cast<int>(cells.size())) cells[index]->setEnabled(false);
}

void layOutCells(const engine::Node* grid, const CellList& cells, const std::vector<int>& rows)
{
    std::vector<engine::Node*> nodes;
    for (const auto& cell : cells) nodes.push_back(cell.get());
    layOutCells(grid, nodes, rows);
}

} // namespace clinic::studio
