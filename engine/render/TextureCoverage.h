// Where a large picture shows anything, so that a sprite of it can be drawn as a few quads over
// what it shows instead of one quad over its whole rectangle (transparent pixels drawn blended
// still cost their fill).
//
// The picture is cut into bands of kBandRows texel rows (rows from the top). A band's spans are
// column ranges [x0, x1); outside them every texel of the band's rows, of the row just above and
// below the band, and of the column either side is transparent black (all four channels 0).
// Linear filtering reads the 2 × 2 texels round a coordinate, so a fragment whose coordinate lies
// outside the spans samples only such texels, and under a blend that leaves the destination
// alone for a zero source it changes nothing: leaving it out draws the same picture.
// Spans closer than kMinGap texels are joined (a narrow gap is not worth another quad).
#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class TextureCoverage {
public:
    static constexpr int kBandRows = 32;
    static constexpr int kMinGap = 32;
    // Pictures smaller than this (texels) are always drawn whole.
    static constexpr int kMinTexels = 128 * 128;
    // A picture whose spans cover more than this share of it is drawn whole.
    static constexpr float kMaxShownShare = 0.85f;

    struct Span {
        int x0, x1;
        bool operator==(const Span&) const = default;
    };
    // A rectangle of texels: [x0, x1) × [y0, y1), y down.
    struct Box {
        float x0, y0, x1, y1;
        bool operator==(const Box&) const = default;
    };

    // The coverage of `width` × `height` premultiplied RGBA pixels (rows top-down), or null when
    // trimming would not pay: a small or opaque picture, or one that shows nearly all of itself.
    static std::unique_ptr<TextureCoverage> build(const uint8_t* rgba, int width, int height);

    // Appends to `out` boxes that together cover what of `region` the picture shows (texels,
    // origin at the top-left, y down; region edges are kept exactly where they bound a box).
    // Bands of the same spans one under another become one box. Nothing is appended when the
    // region shows nothing.
    void cover(const Box& region, std::vector<Box>& out) const;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::vector<Span>& getBand(int band) const { return m_bands[size_t(band)]; }
    int getBandCount() const { return int(m_bands.size()); }
    // Texels inside the spans ÷ all texels.
    float getShownShare() const { return m_shownShare; }

private:
    TextureCoverage() = default;

    int m_width = 0;
    int m_height = 0;
    float m_shownShare = 1;
    std::vector<std::vector<Span>> m_bands;
};

} // namespace engine
