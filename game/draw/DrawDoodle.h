// The doodle the studio hands back to its host: a render texture of the drawing that also carries
// the undo history, so the next visit (which gets it back as its cover) can take back the earlier
// visit's steps. To the host it is an ordinary render texture.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"

namespace clinic::studio {

class DrawUndoHistory;

class DrawDoodle : public engine::RenderTexture {
public:
    // A transparent doodle of width × height pixels. Autoreleased; null as RenderTexture::create.
    static DrawDoodle* create(int width, int height);

    // Counted; null when the doodle has none.
    DrawUndoHistory* getUndoHistory() const { return m_undoHistory.get(); }
    void setUndoHistory(DrawUndoHistory* history);

protected:
    DrawDoodle() = default;

private:
    engine::RefPtr<DrawUndoHistory> m_undoHistory;
};

} // namespace clinic::studio
