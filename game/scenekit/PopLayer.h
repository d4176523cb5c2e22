// A modal overlay: while on the stage it takes every touch before anything beneath it (targeted,
// priority −128, swallowing, and registered last, so asked before the scene's menus and tools), so
// the scene under it cannot be operated. Self-dismissing by default: the first touch removes it,
// and that touch is eaten.
#pragma once

#include "engine/scene/ColorLayer.h"

#include <initializer_list>
#include <type_traits>

namespace clinic::kit {

class PopLayerCloseDelegate {
public:
    virtual ~PopLayerCloseDelegate() = default;
    virtual void closeView(engine::Node* node) = 0;
};

class PopLayer : public engine::ColorLayer, public PopLayerCloseDelegate {
public:
    static constexpr int kTouchPriority = -128;

    // Autoreleased, or null on failure. Transparent, window-sized.
    static PopLayer* create();
    // With the given nodes as children, in order. The list ends at the first null, so a trailing
    // null terminator is allowed but not needed: create(a), create(a, b), create(a, b, nullptr).
    template <typename... More>
        requires(std::is_convertible_v<More, engine::Node*> && ...)
    static PopLayer* create(engine::Node* first, More... more)
    {
        return createWithNodes({first, static_cast<engine::Node*>(more)...});
    }

    bool init() override;

    bool getIsSelfDismiss() const { return m_isSelfDismiss; }
    void setIsSelfDismiss(bool selfDismiss) { m_isSelfDismiss = selfDismiss; }
    // A picture placed outside the layer (in the scene) that goes together with it. Not owned:
    // whoever sets it keeps it alive (normally its parent) while the layer may remove it.
    engine::Node* getBackgroundSprite() const { return m_backgroundSprite; }
    void setBackgroundSprite(engine::Node* sprite) { m_backgroundSprite = sprite; }

    // Removes the layer from its parent (with clean-up), then the background sprite if it has a
    // parent, and forgets the background sprite. Safe from inside the layer's own touch callback.
    void removeFromParent();
    void closeView(engine::Node* node) override;
    void goBackCallBack(engine::Ref* sender);

    // Hidden (itself or an ancestor): not claimed, the touch passes on. Otherwise claimed and
    // swallowed; with self-dismiss on, the touch also removes the layer.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    PopLayer() = default;
    static PopLayer* createWithNodes(std::initializer_list<engine::Node*> nodes);
    bool initWithNodes(std::initializer_list<engine::Node*> nodes);

    bool m_isSelfDismiss = true;
    engine::Node* m_backgroundSprite = nullptr; // owned by the tree: child of this layer, removed with it
};

} // namespace clinic::kit
