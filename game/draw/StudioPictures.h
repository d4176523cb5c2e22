// The studio's pictures and page, made ahead by its host: while the result scene shows, the atlases
// of the studio's buttons, menus and stamps and the brushes' pictures are decoded on the engine's
// picture workers, and a blank canvas is made at the window's pixels, so the frame that opens the
// studio neither waits for them nor makes the canvas's large textures.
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

class DrawPenCanvas;

class StudioPictures : public engine::Ref {
public:
    StudioPictures();
    ~StudioPictures() override;

    // Whether any is alive (a closing studio then keeps the atlases' frames).
    static bool anyHeld();
    // Engine objects the live ones hold (themselves and their pages), for leak checks: a bounded
    // cache, like the undo history's copies. 0 where the engine does not count its objects.
    static long heldObjects();

    // Makes a blank page for the studio's canvas at the window's present size and density,
    // unless one that fits is ready. Several milliseconds at a phone's pixels: call it in a frame
    // of its own.
    void preparePage();
    // A blank page of width × height design units at `density`, made ahead by a live one (which
    // lets it go), or null.
    static engine::RefPtr<DrawPenCanvas> takePage(float width, float height, float density);

private:
    std::vector<engine::RefPtr<engine::Texture>> m_pictures;   // the brushes' pictures
    engine::RefPtr<DrawPenCanvas> m_page;                      // not on any stage until taken
    float m_pageWidth = 0, m_pageHeight = 0, m_pageDensity = 0;
    long m_pageObjects = 0;   // engine objects the page was made of
};

} // namespace clinic::studio
