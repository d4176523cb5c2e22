/*
 * Creates a doodle of a given size with RGBA8888 pixels, deleting it if its init fails, and
 * replaces the undo history it holds.
 */
#include "game/draw/DrawDoodle.h"

#include "game/draw/DrawUndoHistory.h"

namespace clinic::studio {

DrawDoodle* DrawDoodle::create(int width, int height)
{
    auto* doodle = new DrawDoodle();
    if (!doodle->initWithWidthAndHeight(width, height, engine::Texture::PixelFormat::RGBA8888)) {
        delete doodle;
        return nullptr;
    }
    doodle->autorelease();
    return doodle;
}

void DrawDoodle::setUndoHistory(DrawUndoHistory* history) { m_undoHistory.reset(history); }

} // namespace clinic::studio
