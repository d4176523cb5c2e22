/*
 * Holds up to three child nodes and keeps at most one visible, chosen from the enabled and
 * selected flags in MenuItem. The image setters go through replaceImage, and state changes call
 * the MenuItem method first, so that updateImages reads the new flag.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector)
{
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector)
{
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalSprite(normal, selected, disabled, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector)
{
    // The normal image is required here because it gives the item its size and stands in for the
    // other two.
    if (!normal || !initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image)
{
    // Setting the same node again must stop here, or it would be added a second time and then
    // removed as the old image.
    if (slot == image) return;
    if (image) {
        addChild(image);
        image->setAnchorPoint(Vec2());
        image->setPosition(Vec2());
        image->setOpacity(m_opacity);
    }
    Node* old = slot;
    // The slot is changed before the old node is removed, so it never points at a node that has
    // left the tree.
    slot = image;
    if (old) removeChild(old, true);
    // A newly added image may be visible in the wrong state, so the choice is made again.
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(m_normalImage, image);
    // Clearing the normal image leaves the content size, and with it the touch area, as it was.
    if (m_normalImage) setContentSize(m_normalImage->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(m_disabledImage, image); }

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::updateImages()
{
    Node* shown = m_normalImage;
    // Disabled outranks selected: a disabled item without its own picture shows the normal one
    // even while its selected flag is set.
    if (!m_enabled && m_disabledImage) shown = m_disabledImage;
    else if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::setOpacity(uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    // Hidden images are changed too, so a later switch of state shows the same opacity.
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image) image->setOpacity(opacity);
}

void MenuItemSprite::setColor(const Color3B& color)
{
    MenuItem::setColor(color);
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image) image->setColor(color);
}

} // namespace engine
