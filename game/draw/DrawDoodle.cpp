#include "game/draw/DrawDoodle.h"

#include "game/draw/DrawUndoHistory.h"

namespace clinic::studio {

DrawDoodle::DrawDoodle() = default;
DrawDoodle::~DrawDoodle() = default;

void DrawDoodle::setUndoHistory(DrawUndoHistory* history) { m_undoHistory.reset(history); }

} // namespace clinic::studio
