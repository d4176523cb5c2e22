/*
 * Finds the parts of a picture that show something and cuts regions of it down to them. Building
 * marks the non-empty columns of each band in one pass over the pixels, turns runs of marks into
 * widened and joined spans, and gives up with null when these cover too much. Covering clips a
 * region against the spans of the bands it touches and stacks equal neighbouring rows of boxes
 * into taller ones.
 */
#include "engine/render/TextureCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

std::unique_ptr<TextureCoverage> TextureCoverage::build(const uint8_t* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0 || int64_t(width) * height < kMinTexels) return nullptr;
    // Rounded up: a height of 100 gives 4 bands, the last with 4 rows.
    const int bands = (height + kBandRows - 1) / kBandRows;
    // marked[b * width + x]: some texel of column x in band b's rows or the row either side is not
    // transparent black.
    std::vector<uint8_t> marked(size_t(bands) * size_t(width), 0);
    for (int y = 0; y < height; ++y) {
        const int band = y / kBandRows;
        // The first row of a band is the margin below the band before; the last, the margin above
        // the band after.
        const int before = (y % kBandRows == 0 && band > 0) ? band - 1 : -1;
        // Row 31 also marks band 1, and row 32 also marks band 0.
        const int after = ((y + 1) % kBandRows == 0 && band + 1 < bands) ? band + 1 : -1;
        const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
        uint8_t* own = &marked[size_t(band) * size_t(width)];
        uint8_t* above = before >= 0 ? &marked[size_t(before) * size_t(width)] : nullptr;
        uint8_t* below = after >= 0 ? &marked[size_t(after) * size_t(width)] : nullptr;
        for (int x = 0; x < width; ++x) {
            uint32_t texel;
            // Copied out as one word to test four channels at once without an aligned read. A
            // texel with colour but zero alpha counts as shown.
            std::memcpy(&texel, row + size_t(x) * 4, 4);
            if (texel == 0) continue;
            own[x] = 1;
            if (above) above[x] = 1;
            if (below) below[x] = 1;
        }
    }

    std::unique_ptr<TextureCoverage> coverage(new TextureCoverage());
    coverage->m_width = width;
    coverage->m_height = height;
    coverage->m_bands.resize(size_t(bands));
    int64_t shown = 0;
    for (int b = 0; b < bands; ++b) {
        const uint8_t* m = &marked[size_t(b) * size_t(width)];
        std::vector<Span>& spans = coverage->m_bands[size_t(b)];
        int x = 0;
        while (x < width) {
            // A marked column and its neighbours either side are shown.
            while (x < width && !m[x]) ++x;
            if (x == width) break;
            const int x0 = std::max(0, x - 1);
            while (x < width && m[x]) ++x;
            // Marked columns 10 to 19 give the span [9, 21). If the next mark is at column 50, its
            // span starts at 49 and the gap of 28 joins them; at column 54 the gap is 32 and a new
            // span starts.
            const int x1 = std::min(width, x + 1);
            if (!spans.empty() && x0 - spans.back().x1 < kMinGap)
                spans.back().x1 = x1;
            else
                spans.push_back({x0, x1});
        }
        const int rows = std::min(height, (b + 1) * kBandRows) - b * kBandRows;
        for (const Span& s : spans) shown += int64_t(s.x1 - s.x0) * rows;
    }
    // A wholly transparent picture has share 0 and is kept, with no spans in its bands.
    coverage->m_shownShare = float(double(shown) / (double(width) * height));
    if (coverage->m_shownShare > kMaxShownShare) return nullptr;
    return coverage;
}

void TextureCoverage::cover(const Box& region, std::vector<Box>& out) const
{
    const float left = std::max(region.x0, 0.0f), right = std::min(region.x1, float(m_width));
    const float top = std::max(region.y0, 0.0f), bottom = std::min(region.y1, float(m_height));
    // Written as negations so that a NaN edge is turned away too.
    if (!(left < right) || !(top < bottom)) return;
    const int firstBand = std::max(0, int(top) / kBandRows);
    // The bottom edge is exclusive: 64 ends in band 1, 64.5 in band 2.
    const int lastBand = std::min(int(m_bands.size()) - 1, (int(std::ceil(bottom)) - 1) / kBandRows);
    // Boxes of the band before (out[previous .. out.size())), extended downward while the next
    // band has the same spans within the region.
    size_t previous = out.size();
    std::vector<Box> row;
    for (int b = firstBand; b <= lastBand; ++b) {
        const float y0 = std::max(top, float(b * kBandRows));
        const float y1 = std::min(bottom, float((b + 1) * kBandRows));
        if (!(y0 < y1)) continue;
        row.clear();
        for (const Span& s : m_bands[size_t(b)]) {
            const float x0 = std::max(left, float(s.x0)), x1 = std::min(right, float(s.x1));
            if (x0 < x1) row.push_back({x0, y0, x1, y1});
        }
        const size_t count = out.size() - previous;
        bool same = count == row.size() && count > 0;
        // Exact comparison works because both rows are clipped by the same left and right. The
        // last test demands that the boxes above end where this band starts.
        for (size_t i = 0; same && i < count; ++i)
            same = out[previous + i].x0 == row[i].x0 && out[previous + i].x1 == row[i].x1 && out[previous + i].y1 == y0;
        if (same) {
            for (size_t i = 0; i < count; ++i) out[previous + i].y1 = y1;
        } else {
            // A band without boxes also lands here and ends the stack, so equal spans below it
            // start new boxes.
            previous = out.size();
            out.insert(out.end(), row.begin(), row.end());
        }
    }
}

} // namespace engine
