// The studio's pictures, loaded ahead by its host: while the result scene shows, the atlases of the
// studio's buttons, menus and stamps and the brushes' pictures are decoded on the engine's picture
// workers, so the frame that opens the studio does not wait for them.
//
// Held (counted) by the host for as long as it may open the studio; while one is held, a closing
// studio leaves the atlases' frames in the cache for the next visit. Letting the last one go drops
// the frames (their textures go with the cache's next clean-up, unless something shows them).
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

#include <vector>

namespace clinic::studio {

class StudioPictures : public engine::Ref {
public:
    StudioPictures();
    ~StudioPictures() override;

    // Whether any is alive (a closing studio then keeps the atlases' frames).
    static bool anyHeld();

private:
    std::vector<engine::RefPtr<engine::Texture>> m_pictures;   // the brushes' pictures
};

} // namespace clinic::studio
