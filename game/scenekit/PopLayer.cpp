#include "game/scenekit/PopLayer.h"

#include <utility>

namespace clinic::kit {

PopLayer* PopLayer::create() { return createWithNodes({}); }

PopLayer* PopLayer::createWithNodes(std::initializer_list<engine::Node*> nodes)
{
    auto* layer = new PopLayer();
    if (!layer->initWithNodes(nodes)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool PopLayer::init() { return initWithNodes({}); }

bool PopLayer::initWithNodes(std::initializer_list<engine::Node*> nodes)
{
    if (!engine::ColorLayer::initWithColor(engine::Rgba{0, 0, 0, 0})) return false;
    m_isSelfDismiss = true;
    m_backgroundSprite = nullptr;
    for (engine::Node* node : nodes) {
        if (!node) break;
        addChild(node);
    }
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void PopLayer::removeFromParent()
{
    // Removing drops the parent's reference; stay alive to the end of the frame, since this may run
    // inside the layer's own touch callback.
    retain();
    autorelease();
    if (getParent()) removeFromParentAndCleanup(true);
    // Removing may free it (its parent was its owner): forget it, so a second removal is safe.
    engine::Node* background = std::exchange(m_backgroundSprite, nullptr);
    if (background && background->getParent()) background->removeFromParentAndCleanup(true);
}

void PopLayer::closeView(engine::Node*) { removeFromParent(); }

void PopLayer::goBackCallBack(engine::Ref*) { removeFromParent(); }

bool PopLayer::onTouchBegan(engine::Touch*, engine::Event*)
{
    if (!isVisibleInTree()) return false;
    if (m_isSelfDismiss) removeFromParent();
    return true;
}

} // namespace clinic::kit
