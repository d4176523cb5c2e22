// What changed on the window between two frames: each frame's quads as the renderer drew them
// (a key that stands for everything a quad's pixels depend on, and its pixel bounds), compared
// in order with the frame presented before. A quad that has no equal at the same place in the
// order of the other frame damages its bounds; everything else draws the same pixels in the same
// order over the same pixels, so outside the damage the two frames are equal.
//
// Matching keeps the order of both lists (a pair matched after another is after it in both), which
// is what makes the comparison sound when quads swap places in z-order: both are then unmatched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Pixels of a framebuffer, origin bottom-left; x0, y0 inside, x1, y1 just outside.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    bool intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    PixelRect united(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class FrameDamage {
public:
    // Damage is kept as at most this many rectangles (before overlaps are cut away); more are
    // merged where that adds least area.
    static constexpr size_t kMaxRects = 32;
    // What one more rectangle (one more scissored pass over the quads it meets) costs, in pixels
    // of fill: two that the one box around both would waste no more than this on are joined.
    static constexpr long kPassPixels = 1024;
    // Frames of damage remembered, for buffers that are older than the last frame.
    static constexpr int kHistory = 3;

    // Starts a frame on a window of width × height pixels.
    void beginFrame(int width, int height);
    // A quad of this frame, in drawing order. `box` is clipped to the window by the caller; a quad
    // wholly outside draws nothing and is not added.
    void addQuad(uint64_t key, const PixelRect& box) { m_current.push_back({key, box}); }
    // Pixels that differ whatever the comparison finds (a texture drawn into under a quad that
    // did not move); clipped to the window.
    void addDamage(const PixelRect& box) { m_extra.push_back(box); }
    // Something the comparison cannot bound (a resize, a new context, another clear colour):
    // this frame's damage is the whole window.
    void invalidate() { m_invalid = true; }

    // Ends the frame: what differs from the frame presented last, as a few rectangles (empty when
    // nothing does). Valid until the next beginFrame.
    const std::vector<PixelRect>& finish();
    // What must be drawn again in a buffer that holds the frame presented `bufferAge` frames ago
    // (1: the last one; 0: unknown contents): this frame's damage and that of the frames between,
    // or the whole window when that is not known.
    std::vector<PixelRect> repaintArea(int bufferAge) const;
    // The frame was presented: it is the one the next frame is compared with.
    void presented();

    // This frame's damage in pixels (where rectangles overlap, once).
    long damagedPixels() const;
    bool isWholeWindow() const;
    const PixelRect& window() const { return m_window; }

    // Adds `box` to a set of rectangles, then covers them again (cover).
    static void addRect(std::vector<PixelRect>& rects, PixelRect box, const PixelRect& window);
    // Replaces boxes by at most kMaxRects rectangles that cover them: joined where that wastes
    // least, kept apart where joining would waste more than a pass costs (so small movers far
    // apart stay small). Where two still overlap the later one is cut to what the earlier does not
    // cover, unless that makes more than kMaxRects; then they overlap (drawing a rectangle repaints
    // all of it, so a pixel drawn twice is the same). Most of `window` becomes `window`.
    static void cover(std::vector<PixelRect>& rects, const PixelRect& window);
    // The pixels the rectangles cover, each counted once.
    static long unionArea(const std::vector<PixelRect>& rects);

private:
    struct Entry {
        uint64_t key;
        PixelRect box;
    };
    std::vector<Entry> m_current, m_previous;
    std::vector<PixelRect> m_extra;
    std::vector<PixelRect> m_damage;
    std::vector<std::vector<PixelRect>> m_history; // newest first: damage of presented frames
    PixelRect m_window, m_previousWindow;
    bool m_invalid = true;
    bool m_havePrevious = false;
};

} // namespace engine
