// Sections: font files by name; faces and the fallback chain; layout and rendering of lines;
// UTF-8 decoding.
#include "engine/render/FontRasterizer.h"

#include "engine/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <unistd.h>

namespace engine {
namespace {

struct NamedFont {
    const char* name;
    std::vector<const char*> files;   // first readable one wins
};

// The studio's rounded hand font and the names it is known by.
const std::vector<NamedFont>& knownFonts()
{
    static const std::vector<NamedFont> fonts = {
        {"ChalkboardSE-Bold",
         {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
          "/usr/share/fonts/truetype/comic-neue/ComicNeue-Bold.ttf"}},
        {"DejaVuSans-Bold", {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}},
    };
    return fonts;
}

const char* const kFallbackFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

// Faces tried for glyphs the first two lack (Japanese texts). VL Gothic (fonts-vlgothic) is the
// one the game is set up with; the others are taken when they are there instead.
const char* const kExtraFallbackFiles[] = {
    "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

bool readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

bool looksLikePath(const std::string& name)
{
    if (name.find('/') != std::string::npos) return true;
    // Compares from the last character backwards and lowers only the name's letters, so the suffix
    // must be passed in lower case; "Title.TTF" matches ".ttf".
    auto endsWith = [&](const char* suffix) {
        std::string s(suffix);
        return name.size() >= s.size() && std::equal(s.rbegin(), s.rend(), name.rbegin(),
                                                      [](char a, char b) { return a == std::tolower(b); });
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

// 26.6 fixed point to whole pixels, rounding up (so nothing is cut).
int ceil26(long v) { return static_cast<int>((v + 63) >> 6); }

struct PlacedGlyph {
    int left, top;            // pixels: left edge from the line origin, top from the baseline (up)
    int width, rows;
    std::vector<uint8_t> pixels;
};

struct Line {
    std::vector<PlacedGlyph> glyphs;
    int minX = 0, maxX = 0;   // ink and advance extent in pixels, relative to the line origin
};

} // namespace

// Holds the FreeType library and the faces opened so far. Faces are shared between calls and carry
// their current size with them, so metrics and glyphs are right only after chain() has set the
// size for the call at hand.
struct FontRasterizer::Impl {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;   // by file; FT_Face null when loading failed once
    std::vector<char32_t> missing;          // code points no face had, each once, in order

    FT_Face face(const std::string& file)
    {
        if (!library || file.empty()) return nullptr;
        auto it = faces.find(file);
        if (it != faces.end()) return it->second;
        FT_Face face = nullptr;
        // Index 0 picks the first face of the file, which matters for .ttc collections.
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            log("font: cannot load %s", file.c_str());
            face = nullptr;
        }
        // A failure is stored as null too, so a bad file is tried and logged once.
        faces[file] = face;
        return face;
    }

    bool setSize(FT_Face face, float pixelSize)
    {
        // FreeType takes the size in 1/64 points, and at 72 dpi a point is a pixel: 24.5 pixels
        // becomes 1568. The width of 0 means the same as the height.
        return FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72) == 0;
    }

    // The chain of faces a glyph is looked up in, primary first, each set to the size.
    std::vector<FT_Face> chain(const std::string& fontName, float pixelSize)
    {
        std::vector<FT_Face> result;
        auto add = [&](const std::string& file) {
            if (!readable(file)) return;
            FT_Face f = face(file);
            // Two names can lead to the same file, as when the requested font is itself the
            // fallback; the cached pointer is then equal and the face is listed once. A face that
            // refuses the size is left out.
            if (f && std::find(result.begin(), result.end(), f) == result.end() && setSize(f, pixelSize))
                result.push_back(f);
        };
        add(resolveFontFile(fontName));
        add(fallbackFontFile());
        for (const char* file : kExtraFallbackFiles) add(file);
        return result;
    }
};

FontRasterizer& FontRasterizer::shared()
{
    static FontRasterizer rasterizer;
    return rasterizer;
}

FontRasterizer::FontRasterizer() : m_impl(std::make_unique<Impl>())
{
    // With a null library face() returns null, chain() comes back empty, and rasterize() and
    // lineMetrics() return false.
    if (FT_Init_FreeType(&m_impl->library) != 0) {
        log("font: FreeType failed to start");
        m_impl->library = nullptr;
    }
}

FontRasterizer::~FontRasterizer()
{
    // Faces go before the library, because FT_Done_FreeType destroys those still open and would
    // leave these pointers dangling.
    for (auto& [file, face] : m_impl->faces)
        if (face) FT_Done_Face(face);
    if (m_impl->library) FT_Done_FreeType(m_impl->library);
}

std::string FontRasterizer::fallbackFontFile()
{
    for (const char* file : kFallbackFiles)
        if (readable(file)) return file;
    return {};
}

std::vector<char32_t> FontRasterizer::missingGlyphs() const { return m_impl->missing; }

std::string FontRasterizer::resolveFontFile(const std::string& fontName)
{
    // A path that cannot be read is not an error: it falls through to the known names and then to
    // the fallback.
    if (looksLikePath(fontName) && readable(fontName)) return fontName;
    for (const NamedFont& font : knownFonts()) {
        if (fontName != font.name) continue;
        for (const char* file : font.files)
            if (readable(file)) return file;
    }
    return fallbackFontFile();
}

bool FontRasterizer::lineMetrics(const std::string& fontName, float pixelSize, int& lineHeight, int& ascender)
{
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
    if (!(pixelSize > 0)) return false;
    std::vector<FT_Face> faces = m_impl->chain(fontName, pixelSize);
    if (faces.empty()) return false;
    // The front face is the first usable one, so these may be the metrics of a fallback font when
    // the requested one is not installed.
    const FT_Size_Metrics& m = faces.front()->size->metrics;
    lineHeight = std::max(1, ceil26(m.height));
    ascender = std::clamp(ceil26(m.ascender), 0, lineHeight);
    return true;
}

bool FontRasterizer::rasterize(const std::string& utf8, const std::string& fontName, float pixelSize,
                               TextAlignment alignment, TextBitmap& out)
{
    // Cleared first, so a failed call leaves an empty bitmap instead of the caller's earlier one.
    out = TextBitmap{};
    if (!(pixelSize > 0) || pixelSize > 4096) return false;
    std::vector<FT_Face> faces = m_impl->chain(fontName, pixelSize);
    if (faces.empty()) {
        log("font: no font for \"%s\"", fontName.c_str());
        return false;
    }
    FT_Face primary = faces.front();
    out.lineHeight = std::max(1, ceil26(primary->size->metrics.height));
    out.ascender = std::clamp(ceil26(primary->size->metrics.ascender), 0, out.lineHeight);
    // Empty text still reports its line height and ascender, while width, height and line count
    // stay 0.
    if (utf8.empty()) return true;

    // Lay out and render every glyph, line by line.
    std::vector<Line> lines(1);
    FT_Face previousFace = nullptr;
    FT_UInt previousIndex = 0;
    long pen = 0;   // 26.6
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp == U'\n') {
            lines.emplace_back();
            pen = 0;
            // Kerning must not reach across a line break, so the first glyph of the new line has
            // no left neighbour.
            previousFace = nullptr;
            continue;
        }
        FT_Face face = primary;
        FT_UInt index = 0;
        // The first face with a nonzero index wins. If none has the character, face is still the
        // primary and index is 0, which draws that font's missing-glyph box.
        for (FT_Face candidate : faces) {
            index = FT_Get_Char_Index(candidate, cp);
            if (index) { face = candidate; break; }
        }
        if (!index && std::find(m_impl->missing.begin(), m_impl->missing.end(), cp) == m_impl->missing.end()) {
            log("font: no font has U+%04X", static_cast<unsigned>(cp));
            m_impl->missing.push_back(cp);
        }
        // Glyph indices have meaning only within one face, so a pair is kerned only when both
        // glyphs come from the same face and neither is the missing glyph.
        if (face == previousFace && previousIndex && index && FT_HAS_KERNING(face)) {
            FT_Vector delta;
            if (FT_Get_Kerning(face, previousIndex, index, FT_KERNING_DEFAULT, &delta) == 0) pen += delta.x;
        }
        // A glyph that cannot be loaded is skipped without an advance, and the text goes on after
        // it.
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Line& line = lines.back();
        PlacedGlyph glyph;
        // The pen is cut down to a whole pixel for placing ink: 1000 in 26.6 units is 15.6 pixels
        // and gives 15, while ceil26() below counts 16 for the line's extent.
        glyph.left = static_cast<int>(pen >> 6) + slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && glyph.width > 0 && glyph.rows > 0) {
            glyph.pixels.resize(static_cast<size_t>(glyph.width) * glyph.rows);
            for (int y = 0; y < glyph.rows; ++y) {
                // The pitch is the byte distance between rows and can be larger than the width, so
                // rows are copied one by one into a tightly packed array.
                const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                std::copy(row, row + glyph.width, glyph.pixels.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
            }
            // minX starts at 0 and drops below it only when ink hangs out to the left of the line
            // origin.
            line.minX = std::min(line.minX, glyph.left);
            line.maxX = std::max(line.maxX, glyph.left + glyph.width);
        }
        pen += slot->advance.x;
        // The advance counts as well as the ink, so trailing spaces widen the line.
        line.maxX = std::max(line.maxX, ceil26(pen));
        line.glyphs.push_back(std::move(glyph));
        previousFace = face;
        previousIndex = index;
    }

    int width = 0;
    for (const Line& line : lines) width = std::max(width, line.maxX - line.minX);
    out.lineCount = static_cast<int>(lines.size());
    out.width = width;
    out.height = out.lineCount * out.lineHeight;
    if (width == 0) {
        // Only line breaks or blank glyphs: the block still has its height, one pixel wide.
        out.width = 1;
    }
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int lineWidth = line.maxX - line.minX;
        // Shifts the line so that its leftmost ink lands on column 0 before alignment. With minX
        // -2 and maxX 40 in a block 100 wide, centring gives 2 + 29 = 31, and the ink starts at
        // column 29.
        int originX = -line.minX;
        if (alignment == TextAlignment::Center) originX += (width - lineWidth) / 2;
        else if (alignment == TextAlignment::Right) originX += width - lineWidth;
        // With an ascender of 23 and a line height of 30, the third line has its baseline at row
        // 83.
        int baseline = out.ascender + static_cast<int>(i) * out.lineHeight;
        for (const PlacedGlyph& glyph : line.glyphs) {
            for (int y = 0; y < glyph.rows; ++y) {
                int ty = baseline - glyph.top + y;
                // Glyphs from a fallback face can be taller than the primary's line, so rows
                // outside the block are cut off; inside it they may reach into a neighbouring
                // line.
                if (ty < 0 || ty >= out.height) continue;
                for (int x = 0; x < glyph.width; ++x) {
                    int tx = originX + glyph.left + x;
                    if (tx < 0 || tx >= out.width) continue;
                    uint8_t& dst = out.coverage[static_cast<size_t>(ty) * out.width + tx];
                    // Where glyphs overlap the stronger coverage stays, so one glyph's clear
                    // pixels do not erase another's ink and the sum cannot overflow a byte.
                    dst = std::max(dst, glyph.pixels[static_cast<size_t>(y) * glyph.width + x]);
                }
            }
        }
    }
    return true;
}

std::u32string decodeUtf8(const std::string& utf8)
{
    std::u32string result;
    // Each code point uses at least one byte, so the byte count is enough room for the result.
    result.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = s[i];
        // The high bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a continuation byte.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Keeps the payload bits of the first byte, and the loop below adds six for each further
        // byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text fails here, before the loop could read past
        // it.
        bool ok = length > 0 && i + length <= n;
        for (int k = 1; ok && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            result.push_back(U'\uFFFD');
            // Moves on by one byte only, so a valid character right after a broken sequence is
            // kept: E2 82 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        result.push_back(cp);
        i += length;
    }
    return result;
}

} // namespace engine
