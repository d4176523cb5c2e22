/*
 * Copies the constant colour tables into vectors when the single instance is built, and derives
 * the pen lists from them. Each pen list follows its palette's order, so one index picks both a
 * colour and its pen. After construction only the random colour source changes state, and that
 * state is a global outside the object.
 */
#include "game/draw/ResourcesLoader.h"

#include <cstdlib>
#include <iterator>

namespace clinic::studio {
namespace {

using engine::Rgb;

// The master palette of the single-colour pens.
constexpr Rgb kUsedColors[ResourcesLoader::kUsedColorCount] = {
    {0, 0, 0},       {255, 255, 255}, {127, 127, 127}, {196, 0, 0},     {121, 1, 1},     {255, 99, 161},
    {0, 120, 255},   {0, 18, 255},    {78, 0, 255},    {144, 0, 255},   {255, 0, 210},   {246, 120, 254},
    {0, 198, 255},   {133, 236, 255}, {95, 255, 182},  {0, 255, 42},    {19, 185, 1},    {0, 111, 29},
    {255, 0, 0},     {255, 120, 0},   {255, 180, 0},   {255, 222, 0},   {252, 255, 0},   {228, 255, 0},
};

// Outside colour, inside colour.
constexpr DoubleColor kDoubleColors[ResourcesLoader::kDoubleColorCount] = {
    {{0, 0, 0}, {255, 255, 255}},       {{230, 230, 230}, {127, 127, 127}}, {{255, 255, 255}, {0, 0, 0}},
    {{255, 233, 0}, {196, 0, 0}},       {{203, 253, 0}, {121, 1, 1}},       {{255, 250, 199}, {255, 99, 161}},
    {{255, 252, 0}, {0, 120, 255}},     {{0, 251, 255}, {0, 18, 255}},      {{12, 255, 0}, {78, 0, 255}},
    {{216, 255, 0}, {144, 0, 255}},     {{255, 222, 159}, {255, 0, 210}},   {{225, 254, 182}, {246, 120, 254}},
    {{3, 33, 100}, {0, 198, 255}},      {{0, 78, 255}, {133, 236, 255}},    {{42, 2, 254}, {95, 255, 182}},
    {{22, 1, 134}, {0, 255, 42}},       {{255, 246, 0}, {19, 185, 1}},      {{0, 254, 191}, {0, 111, 29}},
    {{246, 254, 0}, {255, 0, 0}},       {{122, 253, 0}, {255, 120, 0}},     {{255, 0, 0}, {255, 180, 0}},
    {{0, 0, 0}, {255, 222, 0}},         {{0, 78, 255}, {252, 255, 0}},      {{162, 0, 255}, {228, 255, 0}},
};

// A hue circle from yellow through green, cyan, blue, magenta and red to orange.
constexpr Rgb kRandomColors[ResourcesLoader::kRandomColorCount] = {
    {255, 218, 0}, {218, 255, 0}, {145, 255, 0}, {72, 255, 0},  {0, 255, 0},   {0, 255, 72},  {0, 255, 145},
    {0, 255, 218}, {0, 218, 255}, {0, 145, 255}, {0, 72, 255},  {0, 0, 255},   {72, 0, 255},  {145, 0, 255},
    {218, 0, 255}, {255, 0, 218}, {255, 0, 145}, {255, 0, 72},  {255, 0, 0},   {255, 72, 0},  {255, 145, 0},
};

// Index the previous randomColor call returned; process-wide, so it carries over between visits.
int g_previousRandomIndex = 0;

} // namespace

ResourcesLoader::ResourcesLoader()
    : m_usedColors(std::begin(kUsedColors), std::end(kUsedColors)),
      m_doubleColors(std::begin(kDoubleColors), std::end(kDoubleColors)),
      m_randomColors(std::begin(kRandomColors), std::end(kRandomColors))
{
    // Normal, light and chalk pens all take the 24 used colours; the double-colour pens take the
    // pairs.
    for (const Rgb& c : m_usedColors) m_normalPenFiles.push_back({c});
    for (const Rgb& c : m_usedColors) m_lightPenFiles.push_back({c});
    for (const DoubleColor& d : m_doubleColors) m_doubleColorPenFiles.push_back({d.outside, d.inside});
    for (const Rgb& c : m_usedColors) m_chalkPenFiles.push_back({c});
    // Frame names count from 1 but the list from 0: entry 0 is stamp_1.png and entry 23 is
    // stamp_24.png.
    for (int k = 1; k <= kStampCount; ++k) m_stampFiles.push_back({"stamp_" + std::to_string(k) + ".png"});
}

const Rgb& ResourcesLoader::getUsedColorAtIndex(int index) const
{
    // front and back need a palette that is not empty, which the fixed table ensures. Index 30
    // gives entry 23.
    if (index < 0) return m_usedColors.front();
    if (index >= static_cast<int>(m_usedColors.size())) return m_usedColors.back();
    return m_usedColors[static_cast<size_t>(index)];
}

int ResourcesLoader::nextRandomColorIndex(long draw, int previous, int count)
{
    int index = static_cast<int>(draw % count);
    // With 21 colours and previous 5, a draw of 47 gives 5 and moves on to 6; with previous 20, a
    // draw of 20 wraps to 0. The colour after the previous one therefore comes up about twice as
    // often as the others. A count of 1 can only repeat index 0.
    if (index == previous) index = (index + 1) % count;
    return index;
}

const Rgb& ResourcesLoader::randomColor()
{
    const int count = static_cast<int>(m_randomColors.size());
    // The new index is stored before it is used, so the next call avoids this colour.
    g_previousRandomIndex = nextRandomColorIndex(lrand48(), g_previousRandomIndex, count);
    return m_randomColors[static_cast<size_t>(g_previousRandomIndex)];
}

} // namespace clinic::studio
