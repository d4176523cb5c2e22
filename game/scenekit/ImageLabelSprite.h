// A short text drawn with one picture per character (the thermometer's digits): each character is
// mapped to a picture file or a sprite frame, and setting the text rebuilds one sprite per byte.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace clinic::kit {

// 0: picture names are image files; any other value: frames of the sprite-frame cache.
using ImageLabelSpriteFileType = int;
// 0: the text starts at the origin; 1: it is centred on it; any other value: it ends there.
using ImageLabelSpriteTextAlignment = int;

class ImageLabelSprite : public engine::Node {
public:
    ImageLabelSprite() = default;

    static constexpr ImageLabelSpriteFileType kFileTypeImage = 0;
    static constexpr ImageLabelSpriteFileType kFileTypeFrame = 1;
    static constexpr ImageLabelSpriteTextAlignment kAlignLeft = 0;
    static constexpr ImageLabelSpriteTextAlignment kAlignCenter = 1;
    static constexpr ImageLabelSpriteTextAlignment kAlignRight = 2;

    // Stores `imageName` as the picture of `character` (a one-character string); a later call for
    // the same character replaces it.
    void mapTextWithImageName(const char* character, const char* imageName);

    // Replaces what the label shows by `text`, one sprite per byte, laid out from the origin with
    // `space` design units after every glyph (the last one included), anchored (0, 0). Glyph i sits
    // at x = i × (space + its own width) + offset, so pictures of one width line up edge to edge.
    // A byte with no mapping, or whose picture cannot be made, is left out (logged) and the
    // following glyphs close up.
    void setTextWithSpace(const char* text, float space, ImageLabelSpriteFileType fileType,
                          ImageLabelSpriteTextAlignment alignment);

    // The glyphs of the current text, in text order (owned by the label).
    const std::vector<engine::RefPtr<engine::Sprite>>& getGlyphs() const { return m_glyphs; }

private:
    std::vector<engine::RefPtr<engine::Sprite>> m_glyphs;
    std::map<std::string, std::string> m_characterMap;
};

} // namespace clinic::kit
