#include "engine/render/FrameDamage.h"

#include <algorithm>

namespace engine {

namespace {
// How far ahead the comparison looks for a quad that moved down or up the order because others
// came or went before it (a new sprite, a particle born or dead).
constexpr size_t kLookAhead = 16;
// Damage covering more of the window than this is drawn as one full frame (one pass, no scissor).
constexpr double kWholeWindowShare = 0.7;
} // namespace

PixelRect PixelRect::united(const PixelRect& o) const
{
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void FrameDamage::beginFrame(int width, int height)
{
    m_current.clear();
    m_extra.clear();
    m_damage.clear();
    m_window = {0, 0, std::max(width, 0), std::max(height, 0)};
    if (!(m_window == m_previousWindow)) m_invalid = true;
}

void FrameDamage::addRect(std::vector<PixelRect>& rects, PixelRect box, const PixelRect& window)
{
    if (box.empty()) return;
    // Swallow every rectangle the box overlaps; the grown box may then overlap others: repeat.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            if (!rects[i].intersects(box)) continue;
            box = box.united(rects[i]);
            rects.erase(rects.begin() + long(i));
            grew = true;
            break;
        }
    }
    rects.push_back(box);
    while (rects.size() > kMaxRects) {
        // Merge the pair whose union adds the least area; the union may overlap a third: re-add it.
        size_t bestA = 0, bestB = 1;
        long bestCost = -1;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const long cost = rects[a].united(rects[b]).area() - rects[a].area() - rects[b].area();
                if (bestCost < 0 || cost < bestCost) bestCost = cost, bestA = a, bestB = b;
            }
        const PixelRect merged = rects[bestA].united(rects[bestB]);
        rects.erase(rects.begin() + long(bestB));
        rects.erase(rects.begin() + long(bestA));
        addRect(rects, merged, window);
        return;
    }
    long area = 0;
    for (const PixelRect& r : rects) area += r.area();
    if (double(area) > kWholeWindowShare * double(window.area())) rects.assign(1, window);
}

const std::vector<PixelRect>& FrameDamage::finish()
{
    m_damage.clear();
    if (m_invalid || !m_havePrevious) {
        if (!m_window.empty()) m_damage.push_back(m_window);
        return m_damage;
    }
    const std::vector<Entry>& a = m_previous;
    const std::vector<Entry>& b = m_current;
    size_t i = 0, j = 0;
    auto damage = [&](const Entry& e) { addRect(m_damage, e.box, m_window); };
    for (const PixelRect& box : m_extra) {
        const PixelRect clipped{std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, m_window.x1),
                                std::min(box.y1, m_window.y1)};
        addRect(m_damage, clipped, m_window);
    }
    while (i < a.size() && j < b.size()) {
        if (a[i].key == b[j].key) {
            ++i, ++j;
            continue;
        }
        size_t skipB = 0, skipA = 0; // how far the other list's next match lies (0: none near)
        for (size_t k = 1; k <= kLookAhead && j + k < b.size(); ++k)
            if (b[j + k].key == a[i].key) {
                skipB = k;
                break;
            }
        for (size_t k = 1; k <= kLookAhead && i + k < a.size(); ++k)
            if (a[i + k].key == b[j].key) {
                skipA = k;
                break;
            }
        if (skipB && (!skipA || skipB <= skipA)) {
            for (; skipB > 0; --skipB) damage(b[j++]);       // new quads before a[i]
        } else if (skipA) {
            for (; skipA > 0; --skipA) damage(a[i++]);       // old quads gone before b[j]
        } else {
            damage(a[i++]);                                  // one changed into the other
            damage(b[j++]);
        }
        if (m_damage.size() == 1 && m_damage.front() == m_window) return m_damage;
    }
    for (; i < a.size(); ++i) damage(a[i]);
    for (; j < b.size(); ++j) damage(b[j]);
    return m_damage;
}

std::vector<PixelRect> FrameDamage::repaintArea(int bufferAge) const
{
    if (m_damage.empty()) return {};
    if (bufferAge < 1 || bufferAge - 1 > int(m_history.size())) return {m_window};
    std::vector<PixelRect> area = m_damage;
    for (int age = 1; age < bufferAge; ++age)
        for (const PixelRect& r : m_history[size_t(age - 1)]) addRect(area, r, m_window);
    return area;
}

void FrameDamage::presented()
{
    m_previous.swap(m_current);
    m_current.clear();
    m_previousWindow = m_window;
    m_havePrevious = true;
    m_invalid = false;
    m_history.insert(m_history.begin(), m_damage);
    if (m_history.size() > size_t(kHistory)) m_history.pop_back();
}

long FrameDamage::damagedPixels() const
{
    long pixels = 0;
    for (const PixelRect& r : m_damage) pixels += r.area();
    return pixels;
}

bool FrameDamage::isWholeWindow() const { return m_damage.size() == 1 && m_damage.front() == m_window; }

} // namespace engine
