/*
 * Builds a menu item from picture file names: the names become sprites, and the sprites go on to
 * initWithNormalSprite together with the target and selector. Both create overloads end in the
 * longer one, which hands back an autoreleased item, or null when the normal picture does not load
 * or the initialisation fails.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                     SEL_MenuHandler selector)
{
    return create(normalFile, selectedFile, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SEL_MenuHandler selector)
{
    auto* item = new MenuItemImage();
    if (!item->initWithNormalImage(normalFile, selectedFile, disabledFile, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, Ref* target, SEL_MenuHandler selector)
{
    // Sprite::create logs what it cannot load. Only the normal picture is required: a button
    // missing its pressed picture still works, showing the normal one.
    Sprite* normal = Sprite::create(normalFile);
    Sprite* selected = selectedFile.empty() ? nullptr : Sprite::create(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : Sprite::create(disabledFile);
    // Tested after all three loads, so that the log also names a missing pressed or disabled
    // picture when the normal one is missing too.
    if (!normal) return false;
    return initWithNormalSprite(normal, selected, disabled, target, selector);
}

} // namespace engine
