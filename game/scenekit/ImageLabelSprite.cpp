// A text drawn with one picture per character.
#include "game/scenekit/ImageLabelSprite.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace clinic::kit {

void ImageLabelSprite::mapTextWithImageName(const char* character, const char* imageName)
{
    if (!character || !imageName) return;
    // Lookup goes byte by byte, so only a key of exactly one byte is ever found.
    m_characterMap[character] = imageName;
}

void ImageLabelSprite::setTextWithSpace(const char* text, float space, ImageLabelSpriteFileType fileType,
                                          ImageLabelSpriteTextAlignment alignment)
{
    // Both the label's references and the node's children go, so no old glyph outlives the text it
    // belonged to.
    m_glyphs.clear();
    removeAllChildrenWithCleanup(true);

    float total = 0;
    // Null text counts as empty and just clears the label.
    for (const char* c = text ? text : ""; *c; ++c) {
        const auto found = m_characterMap.find(std::string(1, *c));
        if (found == m_characterMap.end()) {
            engine::log("ImageLabelSprite: no picture for '%c'", *c);
            continue;
        }
        engine::Sprite* glyph = fileType == kFileTypeImage ? engine::make<engine::Sprite>(found->second)
                                                           : engine::make<engine::Sprite>(engine::FrameName{found->second});
        if (!glyph) {
            engine::log("ImageLabelSprite: missing picture %s", found->second.c_str());
            continue;
        }
        m_glyphs.emplace_back(glyph);
        total += space + glyph->getContentSize().width;
    }

    setAnchorPoint(engine::Vec2(0, 0));
    // The total includes the space after the last glyph. Three glyphs 10 wide with space 2 give
    // 36, so the offset is -18 when centred and -36 when right-aligned; the last picture then ends
    // at x = -2, one space short of the origin.
    const float offset = alignment == kAlignLeft ? 0 : alignment == kAlignCenter ? -total / 2 : -total;
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        engine::Sprite* glyph = m_glyphs[i].get();
        glyph->setAnchorPoint(engine::Vec2(0, 0));
        glyph->setPosition(float(i) * (space + glyph->getContentSize().width) + offset, 0);
        addChild(glyph);
    }
}

} // namespace clinic::kit
