/*
 * Shows one of up to three child nodes, according to whether the item is enabled and held. State
 * changes run the base class first and then updateImages, which picks the picture anew from the
 * current flags and does not remember what was shown. Image changes go through replaceImage, which
 * keeps the child list and the stored pointer in step and ends in the same choice.
 */
#include "engine/ui/SpriteMenuItem.h"

namespace engine {

SpriteMenuItem* SpriteMenuItem::create(Node* normal, Node* selected, MenuCallback callback)
{
    return create(normal, selected, nullptr, std::move(callback));
}

SpriteMenuItem* SpriteMenuItem::create(Node* normal, Node* selected, Node* disabled, MenuCallback callback)
{
    auto* item = new SpriteMenuItem();
    if (!item->initWithNormalSprite(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool SpriteMenuItem::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, MenuCallback callback)
{
    if (!normal || !initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void SpriteMenuItem::replaceImage(Node*& slot, Node* image)
{
    if (slot == image) return;
    if (image) {
        addChild(image);
        image->setAnchorPoint(Vec2());
        image->setPosition(Vec2());
        image->setOpacity(m_opacity);
    }
    Node* old = slot;
    // The slot points at the new image before the old one is removed, since removal may destroy
    // the old node and updateImages reads the slots afterwards.
    slot = image;
    if (old) removeChild(old, true);
    updateImages();
}

void SpriteMenuItem::setNormalImage(Node* image)
{
    replaceImage(m_normalImage, image);
    // Clearing the normal image leaves the content size as it was.
    if (m_normalImage) setContentSize(m_normalImage->getContentSize());
}

void SpriteMenuItem::setSelectedImage(Node* image) { replaceImage(m_selectedImage, image); }

void SpriteMenuItem::setDisabledImage(Node* image) { replaceImage(m_disabledImage, image); }

void SpriteMenuItem::selected()
{
    MenuItem::selected();
    updateImages();
}

void SpriteMenuItem::unselected()
{
    MenuItem::unselected();
    updateImages();
}

void SpriteMenuItem::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImages();
}

void SpriteMenuItem::updateImages()
{
    Node* shown = m_normalImage;
    // A disabled item without a disabled image falls back to the normal one even while m_selected
    // is set; the selected image needs the item enabled.
    if (!m_enabled && m_disabledImage) shown = m_disabledImage;
    else if (m_enabled && m_selected && m_selectedImage) shown = m_selectedImage;
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image) image->setVisible(image == shown);
}

void SpriteMenuItem::setOpacity(uint8_t opacity)
{
    MenuItem::setOpacity(opacity);
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image) image->setOpacity(opacity);
}

void SpriteMenuItem::setColor(const Rgb& color)
{
    MenuItem::setColor(color);
    for (Node* image : {m_normalImage, m_selectedImage, m_disabledImage})
        if (image) image->setColor(color);
}

} // namespace engine
