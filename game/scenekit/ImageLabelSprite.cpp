// A text drawn with one picture per character.
#include "game/scenekit/ImageLabelSprite.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace clinic::kit {

ImageLabelSprite* ImageLabelSprite::node()
{
    auto* label = new ImageLabelSprite();
    if (!label->init()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

void ImageLabelSprite::mapTextWithImageName(const char* character, const char* imageName)
{
    if (!character || !imageName) return;
    m_obCharacterMap[character] = imageName;
}

void ImageLabelSprite::setTextWithSpace(const char* text, float space, ImageLabelSpriteFileType fileType,
                                          ImageLabelSpriteTextAlignment alignment)
{
    m_obGlyphs.clear();
    removeAllChildrenWithCleanup(true);

    float total = 0;
    for (const char* c = text ? text : ""; *c; ++c) {
        const auto found = m_obCharacterMap.find(std::string(1, *c));
        if (found == m_obCharacterMap.end()) {
            engine::log("ImageLabelSprite: no picture for '%c'", *c);
            continue;
        }
        engine::Sprite* glyph = fileType == kFileTypeImage ? engine::Sprite::create(found->second)
                                                           : engine::Sprite::createWithSpriteFrameName(found->second);
        if (!glyph) {
            engine::log("ImageLabelSprite: missing picture %s", found->second.c_str());
            continue;
        }
        m_obGlyphs.emplace_back(glyph);
        total += space + glyph->getContentSize().width;
    }

    setAnchorPoint(engine::Vec2(0, 0));
    const float offset = alignment == kAlignLeft ? 0 : alignment == kAlignCenter ? -total / 2 : -total;
    for (size_t i = 0; i < m_obGlyphs.size(); ++i) {
        engine::Sprite* glyph = m_obGlyphs[i].get();
        glyph->setAnchorPoint(engine::Vec2(0, 0));
        glyph->setPosition(float(i) * (space + glyph->getContentSize().width) + offset, 0);
        addChild(glyph);
    }
}

} // namespace clinic::kit
