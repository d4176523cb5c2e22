// A modal overlay: while on the stage it takes every touch before anything beneath it (targeted,
// priority −128, swallowing, and registered last), so the scene under it cannot be operated.
// Self-dismissing by default: the first touch removes it, and is eaten.
#pragma once

#include "engine/scene/LayerColor.h"

namespace SHUI {

class PopLayerCloseDelegate {
public:
    virtual ~PopLayerCloseDelegate() = default;
    virtual void closeView(engine::Node* node) = 0;
};

class SHPopLayer : public engine::LayerColor, public PopLayerCloseDelegate {
public:
    // Autoreleased, or null on failure.
    static SHPopLayer* create();
    // With `node` as its child.
    static SHPopLayer* create(engine::Node* node);
    // With the given nodes as children, in order; the list ends with a null.
    static SHPopLayer* create(engine::Node* first, engine::Node* second, ...);

    bool init() override;

    bool getIsSelfDismiss() const { return m_bIsSelfDismiss; }
    void setIsSelfDismiss(bool selfDismiss) { m_bIsSelfDismiss = selfDismiss; }
    // A picture placed outside the layer that goes together with it; not owned.
    engine::Node* getBackgroundSprite() const { return m_pBackgroundSprite; }
    void setBackgroundSprite(engine::Node* sprite) { m_pBackgroundSprite = sprite; }

    // Removes the layer (with clean-up), then the background sprite if it has a parent.
    void removeFromParent();
    void closeView(engine::Node* node) override;
    void goBackCallBack(engine::Ref* sender);

    // Claims and swallows every touch while visible; with self-dismiss on, the touch removes it.
    bool ccTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    SHPopLayer() = default;
    bool initWithNodes(engine::Node* const* nodes, size_t count);

    bool m_bIsSelfDismiss = true;
    engine::Node* m_pBackgroundSprite = nullptr;
};

} // namespace SHUI
