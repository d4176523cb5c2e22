// What the colour grid and the stamp grid share: making, replacing, choosing and laying out their
// cells.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/draw/CellButton.h"

#include <vector>

namespace engine {
class NinePatchSprite;
} // namespace engine

namespace clinic::studio {

using CellList = std::vector<engine::RefPtr<CellButton>>;

// A cell of `normal`'s size showing `normal`, and `selected` (when there is one) while it is the
// chosen cell, which is disabled; it does not zoom when touched. Autoreleased; null on failure.
CellButton* makeCell(engine::NinePatchSprite* normal, engine::NinePatchSprite* selected);

// Takes the cells of `held` off `grid` with cleanup (each lives on to the end of the frame, so a
// cell whose own handler replaced the grid's cells is still there when the handler returns), then
// adds and keeps `cells`.
void replaceCells(engine::Node* grid, CellList& held, CellList cells);
// Enables every cell, then disables cell `index` (when there is one).
void chooseCell(const CellList& cells, int index);
// Centres the cells in the grid's equal rectangles, rows of `rows` from the top.
void layOutCells(const engine::Node* grid, const CellList& cells, const std::vector<int>& rows);

} // namespace clinic::studio
