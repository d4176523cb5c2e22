// What the colour grid and the stamp grid share: replacing, choosing and laying out their cells.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/draw/CPPlusControlButton.h"

#include <vector>

namespace TovrelDraw {

using CellList = std::vector<engine::RefPtr<CPPlusControlButton>>;

// Takes the cells of `held` off `grid` with cleanup (each lives on to the end of the frame, so a
// cell whose own handler replaced the grid's cells is still there when the handler returns), then
// adds and keeps `cells`.
void replaceCells(engine::Node* grid, CellList& held, CellList cells);
// Enables every cell, then disables cell `index` (when there is one).
void chooseCell(const CellList& cells, int index);
// Centres the cells in the grid's equal rectangles, rows of `rows` from the top.
void layOutCells(const engine::Node* grid, const CellList& cells, const std::vector<int>& rows);

} // namespace TovrelDraw
