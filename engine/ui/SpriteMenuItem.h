// A menu item shown by pictures: a normal image, and optionally a selected image (while a finger
// holds the item) and a disabled image. Without one of the optional images the normal one shows.
// The images are children of the item at its lower-left corner; the item takes the normal image's
// content size. Opacity and colour set on the item go to every image.
#pragma once

#include "engine/ui/MenuItem.h"

namespace engine {

class SpriteMenuItem : public MenuItem {
public:
    // Images are usually sprites; any node will do. `selected` and `disabled` may be null.
    // Autoreleased; null without a normal image.
    static SpriteMenuItem* create(Node* normal, Node* selected, MenuCallback callback);
    static SpriteMenuItem* create(Node* normal, Node* selected, Node* disabled, MenuCallback callback);
    virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    // Replaces an image (the old one is removed with cleanup); the item keeps its other images.
    // A new normal image also sets the item's content size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    // Children of the item; null when not set.
    Node* getNormalImage() const { return m_normalImage; }
    Node* getSelectedImage() const { return m_selectedImage; }
    Node* getDisabledImage() const { return m_disabledImage; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Rgb& color) override;

protected:
    SpriteMenuItem() = default;
    // Shows the image that fits the state, hides the others.
    void updateImages();

private:
    void replaceImage(Node*& slot, Node* image);

    Node* m_normalImage = nullptr;     // children (owned through the child list)
    Node* m_selectedImage = nullptr; // owned by the tree: child of the item
    Node* m_disabledImage = nullptr; // owned by the tree: child of the item
};

} // namespace engine
