// Label text in the browser: the page's canvas 2D draws the lines in the game's own font (shipped
// with the site as a web font) and hands back their coverage. Layout follows the desktop's: the
// block is as wide as its widest line, lines are a line height apart and aligned inside it.
#include "engine/render/FontRasterizer.h"

#include "engine/base/Log.h"
#include "hosts/web/WebBridge.h"

#include <cstdlib>
#include <cstring>

namespace engine {

struct FontRasterizer::Impl {};

FontRasterizer& FontRasterizer::shared()
{
    static FontRasterizer rasterizer;
    return rasterizer;
}

FontRasterizer::FontRasterizer() : m_impl(std::make_unique<Impl>()) {}
FontRasterizer::~FontRasterizer() = default;

// Fonts are the page's: names pass through, the page maps them to its web fonts.
std::string FontRasterizer::resolveFontFile(const std::string& fontName) { return fontName; }
std::string FontRasterizer::fallbackFontFile() { return "sans-serif"; }

// The browser falls back through its own fonts and does not say which glyphs none of them had.
std::vector<char32_t> FontRasterizer::missingGlyphs() const { return {}; }

bool FontRasterizer::lineMetrics(const std::string& fontName, float pixelSize, int& lineHeight, int& ascender)
{
    if (!(pixelSize > 0)) return false;
    int metrics[2] = {0, 0};
    pocket_web_text_metrics(fontName.c_str(), pixelSize, metrics);
    lineHeight = metrics[0] > 0 ? metrics[0] : 1;
    ascender = metrics[1] < 0 ? 0 : metrics[1] > lineHeight ? lineHeight : metrics[1];
    return true;
}

bool FontRasterizer::rasterize(const std::string& utf8, const std::string& fontName, float pixelSize,
                               TextAlignment alignment, TextBitmap& out)
{
    out = TextBitmap{};
    if (!(pixelSize > 0) || pixelSize > 4096) return false;
    if (!lineMetrics(fontName, pixelSize, out.lineHeight, out.ascender)) return false;
    if (utf8.empty()) return true;
    // The page takes valid UTF-8 only: bad bytes become U+FFFD here, as on the desktop.
    std::string clean;
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp < 0x80) {
            clean += char(cp);
        } else if (cp < 0x800) {
            clean += char(0xC0 | (cp >> 6));
            clean += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            clean += char(0xE0 | (cp >> 12));
            clean += char(0x80 | ((cp >> 6) & 0x3F));
            clean += char(0x80 | (cp & 0x3F));
        } else {
            clean += char(0xF0 | (cp >> 18));
            clean += char(0x80 | ((cp >> 12) & 0x3F));
            clean += char(0x80 | ((cp >> 6) & 0x3F));
            clean += char(0x80 | (cp & 0x3F));
        }
    }
    const int align = alignment == TextAlignment::Center ? 1 : alignment == TextAlignment::Right ? 2 : 0;
    int metrics[5] = {0, 0, 0, 0, 0};
    uint8_t* coverage = pocket_web_text(clean.c_str(), fontName.c_str(), pixelSize, align, metrics);
    if (!coverage) {
        log("font: the page could not draw \"%s\"", fontName.c_str());
        return false;
    }
    out.width = metrics[0];
    out.height = metrics[1];
    out.lineHeight = metrics[2];
    out.ascender = metrics[3];
    out.lineCount = metrics[4];
    out.coverage.assign(coverage, coverage + size_t(out.width) * out.height);
    free(coverage);
    return true;
}

std::u32string decodeUtf8(const std::string& utf8)
{
    std::u32string result;
    result.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (ok && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            result.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        result.push_back(cp);
        i += size_t(length);
    }
    return result;
}

} // namespace engine
