#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <limits>
#include <utility>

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

namespace {

PixelRect intersection(const PixelRect& a, const PixelRect& b)
{
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The pixels that drawing a and b as the one rectangle around both adds to drawing each (less
// than nothing where they overlap: what they share is drawn once instead of twice).
long waste(const PixelRect& a, const PixelRect& b) { return a.united(b).area() - a.area() - b.area(); }

// Appends `box` without `cut` (up to four pieces) to `out`.
void cutAway(const PixelRect& box, const PixelRect& cut, std::vector<PixelRect>& out)
{
    const PixelRect in = intersection(box, cut);
    if (in.empty()) {
        out.push_back(box);
        return;
    }
    const PixelRect pieces[] = {{box.x0, box.y0, box.x1, in.y0},
                                {box.x0, in.y1, box.x1, box.y1},
                                {box.x0, in.y0, in.x0, in.y1},
                                {in.x1, in.y0, box.x1, in.y1}};
    for (const PixelRect& piece : pieces)
        if (!piece.empty()) out.push_back(piece);
}

} // namespace

void FrameDamage::cover(std::vector<PixelRect>& rects, const PixelRect& window)
{
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }), rects.end());
    // Greedy clustering: join the two rectangles whose joint box wastes least, while that is no
    // more than one pass costs or while there are too many. Each keeps its cheapest partner (near
    // enough: see below), so n boxes cost about n² steps, not n³.
    const size_t n = rects.size();
    std::vector<bool> alive(n, true);
    std::vector<size_t> partner(n, n);
    std::vector<long> cost(n, 0);
    auto rescan = [&](size_t i) {
        partner[i] = n;
        for (size_t j = 0; j < n; ++j) {
            if (j == i || !alive[j]) continue;
            const long w = waste(rects[i], rects[j]);
            if (partner[i] == n || w < cost[i]) partner[i] = j, cost[i] = w;
        }
    };
    for (size_t i = 0; i < n; ++i) rescan(i);
    for (size_t count = n; count > 1; --count) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i)
            if (alive[i] && partner[i] < n && (best == n || cost[i] < cost[best])) best = i;
        if (best == n || (count <= kMaxRects && cost[best] > kPassPixels)) break;
        const size_t gone = partner[best];
        rects[best] = rects[best].united(rects[gone]);
        alive[gone] = false;
        // Only the grown one looks again; the others weigh it against their own partner (one that
        // had either of the pair keeps the grown one, at its new cost): about n per join.
        rescan(best);
        for (size_t k = 0; k < n; ++k) {
            if (!alive[k] || k == best) continue;
            const long w = waste(rects[k], rects[best]);
            if (partner[k] == best || partner[k] == gone || w < cost[k]) partner[k] = best, cost[k] = w;
        }
    }
    // What is left may overlap where joining cost more than a pass: each keeps only the pixels
    // the ones before it do not cover.
    std::vector<PixelRect> disjoint, pieces, rest;
    for (size_t i = 0; i < n; ++i) {
        if (!alive[i]) continue;
        pieces.assign(1, rects[i]);
        for (const PixelRect& taken : disjoint) {
            rest.clear();
            for (const PixelRect& piece : pieces) cutAway(piece, taken, rest);
            pieces.swap(rest);
        }
        disjoint.insert(disjoint.end(), pieces.begin(), pieces.end());
    }
    // Unless that makes too many pieces (a chain of overlaps): then they stay as they are, and
    // what two of them share is drawn twice, the same pixels each time.
    if (disjoint.size() <= kMaxRects) {
        rects.swap(disjoint);
    } else {
        disjoint.clear();
        for (size_t i = 0; i < n; ++i)
            if (alive[i]) disjoint.push_back(rects[i]);
        rects.swap(disjoint);
    }
    long area = 0;
    for (const PixelRect& r : rects) area += r.area();
    if (double(area) > kWholeWindowShare * double(window.area())) rects.assign(1, window);
}

void FrameDamage::addRect(std::vector<PixelRect>& rects, PixelRect box, const PixelRect& window)
{
    if (box.empty()) return;
    rects.push_back(box);
    cover(rects, window);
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
    // Every damaged box first, then the few rectangles that cover them.
    const double wholeWindow = kWholeWindowShare * double(m_window.area());
    bool whole = false;
    auto add = [&](const PixelRect& box) {
        if (box.empty()) return;
        m_damage.push_back(box);
        whole = whole || double(box.area()) > wholeWindow;
    };
    auto damage = [&](const Entry& e) { add(e.box); };
    for (const PixelRect& box : m_extra)
        add({std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, m_window.x1), std::min(box.y1, m_window.y1)});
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
        if (whole) break;
    }
    if (whole) {
        m_damage.assign(1, m_window);
        return m_damage;
    }
    for (; i < a.size(); ++i) damage(a[i]);
    for (; j < b.size(); ++j) damage(b[j]);
    if (whole) m_damage.assign(1, m_window);
    else cover(m_damage, m_window);
    return m_damage;
}

std::vector<PixelRect> FrameDamage::repaintArea(int bufferAge) const
{
    if (m_damage.empty()) return {};
    if (bufferAge < 1 || bufferAge - 1 > int(m_history.size())) return {m_window};
    std::vector<PixelRect> area = m_damage;
    for (int age = 1; age < bufferAge; ++age)
        area.insert(area.end(), m_history[size_t(age - 1)].begin(), m_history[size_t(age - 1)].end());
    cover(area, m_window);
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

long FrameDamage::unionArea(const std::vector<PixelRect>& rects)
{
    // Column by column between the rectangles' x edges: the union of the y spans crossing it.
    std::vector<int> xs;
    for (const PixelRect& r : rects)
        if (!r.empty()) xs.push_back(r.x0), xs.push_back(r.x1);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    long area = 0;
    std::vector<std::pair<int, int>> spans;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        spans.clear();
        for (const PixelRect& r : rects)
            if (!r.empty() && r.x0 <= xs[k] && r.x1 >= xs[k + 1]) spans.push_back({r.y0, r.y1});
        std::sort(spans.begin(), spans.end());
        long height = 0;
        int top = std::numeric_limits<int>::min();
        for (const auto& [y0, y1] : spans) {
            const int from = std::max(y0, top);
            if (y1 > from) height += y1 - from;
            top = std::max(top, y1);
        }
        area += height * (xs[k + 1] - xs[k]);
    }
    return area;
}

long FrameDamage::damagedPixels() const { return unionArea(m_damage); }

bool FrameDamage::isWholeWindow() const { return m_damage.size() == 1 && m_damage.front() == m_window; }

} // namespace engine
