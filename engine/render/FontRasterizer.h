// Turns UTF-8 text into an 8-bit coverage bitmap with FreeType, for labels.
//
// Fonts are named as the game names them ("ChalkboardSE-Bold") and mapped to files installed on
// the machine; a path to a font file is used as it stands. Glyphs missing from the chosen font are
// taken from the fallback fonts (DejaVu Sans Bold, then VL Gothic or another CJK font found), so mixed text renders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextAlignment { Left, Center, Right };

// A rendered block of text. Pixels run left to right, rows top to bottom (row 0 is the top).
struct TextBitmap {
    int width = 0, height = 0;      // pixels; both 0 for empty text
    std::vector<uint8_t> coverage;  // width × height, 0 (clear) to 255 (ink)
    int lineHeight = 0;             // pixels from one baseline to the next
    int ascender = 0;               // pixels from the top of a line to its baseline
    int lineCount = 0;

    uint8_t at(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

class FontRasterizer {
public:
    // The process-wide rasteriser; faces stay loaded until exit.
    static FontRasterizer& shared();

    // The font file for `fontName`: a readable file path is kept; a known name maps to its file
    // when installed; anything else (or a missing file) gives the fallback font. Empty when no
    // usable font exists on the machine.
    static std::string resolveFontFile(const std::string& fontName);
    // The fallback face's file (DejaVu Sans Bold), or empty when not installed.
    static std::string fallbackFontFile();

    // Renders `utf8` (lines split at '\n'; invalid bytes show as U+FFFD) at `pixelSize` pixels to
    // the em. Lines are aligned inside the widest one. Returns false when no font can be loaded or
    // the size is not positive; empty text succeeds with an empty bitmap.
    bool rasterize(const std::string& utf8, const std::string& fontName, float pixelSize, TextAlignment alignment,
                   TextBitmap& out);

    // Code points that no face of the chain had (drawn as the primary face's missing-glyph box),
    // each once, in the order first met. Hosts report them with the missing assets.
    std::vector<char32_t> missingGlyphs() const;

    // Line height and ascender of a font at a size, in pixels (what an empty line takes).
    bool lineMetrics(const std::string& fontName, float pixelSize, int& lineHeight, int& ascender);

    ~FontRasterizer();
    FontRasterizer(const FontRasterizer&) = delete;
    FontRasterizer& operator=(const FontRasterizer&) = delete;

private:
    FontRasterizer();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Decodes UTF-8 into code points; malformed sequences become U+FFFD, one per bad byte.
std::u32string decodeUtf8(const std::string& utf8);

} // namespace engine
