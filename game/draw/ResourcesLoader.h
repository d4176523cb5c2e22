// The drawing studio's fixed catalogue: colour palettes, the pens each pen kind offers, the
// stamps, and the colour source of the random-colour pen. Built once, read-only afterwards.
//
//     const auto& colors = Singleton<clinic::studio::ResourcesLoader>::instance()->getUsedColors();
#pragma once

#include "engine/base/Color.h"
#include "game/draw/Singleton.h"

#include <string>
#include <vector>

namespace clinic::studio {

struct NormalPenFile {
    engine::Rgb color;
};

struct LightPenFile {
    engine::Rgb color;
};

struct DoubleColorPenFile {
    engine::Rgb outsideColor;
    engine::Rgb insideColor;
};

struct ChalkPenFile {
    engine::Rgb color;
};

struct StampFile {
    // A frame name of the stamp atlas ("stamp_1.png" …), not a file on disk.
    std::string fileName;
};

// A double-colour pair: outside (the wide outer line) and inside (the line drawn within it).
struct DoubleColor {
    engine::Rgb outside;
    engine::Rgb inside;
};

// Colouring-book records. The studio has no colouring books; the catalogue stays empty.
struct Card {
    int book = 0;
    int card = 0;
    int layoutKind = 0;
    std::string thumbnail;
    std::string frameAtlas;
    std::string linePicture;
    std::string greyPicture;
};

struct Book {
    int number = 0;
    std::string name;
    std::string cover;
    std::vector<Card> cards;
};

class ResourcesLoader {
public:
    // Sizes of the tables.
    static constexpr int kUsedColorCount = 24;
    static constexpr int kDoubleColorCount = 24;
    static constexpr int kRandomColorCount = 21;
    static constexpr int kStampCount = 24;

    const std::vector<engine::Rgb>& getUsedColors() const { return m_usedColors; }
    const std::vector<DoubleColor>& getDoubleColors() const { return m_doubleColors; }
    const std::vector<NormalPenFile>& getNormalPenFiles() const { return m_normalPenFiles; }
    const std::vector<LightPenFile>& getLightPenFiles() const { return m_lightPenFiles; }
    const std::vector<DoubleColorPenFile>& getDoubleColorPenFiles() const { return m_doubleColorPenFiles; }
    const std::vector<ChalkPenFile>& getChalkPenFiles() const { return m_chalkPenFiles; }
    const std::vector<StampFile>& getStampFiles() const { return m_stampFiles; }
    const std::vector<Book>& getBooks() const { return m_books; }

    // Used colour `index`, clamped: below 0 gives colour 0, past the end the last colour.
    const engine::Rgb& getUsedColorAtIndex(int index) const;

    // One of the random colours (a hue circle), never the one the previous call returned
    // (process-wide: the previous index starts at 0, so the first call never gives colour 0).
    // Draws from lrand48; does not seed it.
    const engine::Rgb& randomColor();

    // The index randomColor keeps for a draw (a non-negative lrand48 value) after `previous`:
    // draw mod count, moved on by one (wrapping to 0) when that equals `previous`.
    static int nextRandomColorIndex(long draw, int previous, int count = kRandomColorCount);

private:
    friend class Singleton<ResourcesLoader>;
    ResourcesLoader();

    std::vector<engine::Rgb> m_usedColors;
    std::vector<DoubleColor> m_doubleColors;
    std::vector<engine::Rgb> m_randomColors;
    std::vector<NormalPenFile> m_normalPenFiles;
    std::vector<LightPenFile> m_lightPenFiles;
    std::vector<DoubleColorPenFile> m_doubleColorPenFiles;
    std::vector<ChalkPenFile> m_chalkPenFiles;
    std::vector<StampFile> m_stampFiles;
    std::vector<Book> m_books;
};

} // namespace clinic::studio
