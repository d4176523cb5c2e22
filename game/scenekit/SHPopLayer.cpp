/*
 * Builds modal, touch-blocking layers and takes them off the stage. Each create overload allocates
 * a layer, lets initWithNodes add the children and set up touches, and leaves the outcome to
 * finish. A touch, closeView and goBackCallBack all end in removeFromParent, which takes the
 * separately placed background sprite away too.
 */
#include "game/scenekit/SHPopLayer.h"

#include <cstdarg>
#include <vector>

namespace SHUI {

namespace {
// `ok` is the result of the layer's own init: a failed layer is deleted here, so the caller of
// create gets null and has nothing to release.
SHPopLayer* finish(SHPopLayer* layer, bool ok)
{
    if (!ok) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
} // namespace

SHPopLayer* SHPopLayer::create()
{
    auto* layer = new SHPopLayer();
    return finish(layer, layer->initWithNodes(nullptr, 0));
}

SHPopLayer* SHPopLayer::create(engine::Node* node)
{
    auto* layer = new SHPopLayer();
    return finish(layer, layer->initWithNodes(&node, node ? 1 : 0));
}

SHPopLayer* SHPopLayer::create(engine::Node* first, engine::Node* second, ...)
{
    // create(a, b, c, nullptr) starts with {a, b} and the loop appends c; the closing null is its
    // only stop. When `second` is itself the null, no further argument is read and pop_back leaves
    // {a}.
    std::vector<engine::Node*> nodes{first, second};
    if (second) {
        va_list args;
        va_start(args, second);
        while (engine::Node* next = va_arg(args, engine::Node*)) nodes.push_back(next);
        va_end(args);
    } else {
        nodes.pop_back();
    }
    auto* layer = new SHPopLayer();
    return finish(layer, layer->initWithNodes(nodes.data(), nodes.size()));
}

bool SHPopLayer::init() { return initWithNodes(nullptr, 0); }

bool SHPopLayer::initWithNodes(engine::Node* const* nodes, size_t count)
{
    if (!engine::LayerColor::initWithColor(engine::Color4B{0, 0, 0, 0})) return false;
    m_bIsSelfDismiss = true;
    m_pBackgroundSprite = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (nodes[i]) addChild(nodes[i]);
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchPriority(-128);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void SHPopLayer::removeFromParent()
{
    // Keep this object alive to the end of the frame: it may be removed from inside its own touch callback.
    retain();
    if (getParent()) removeFromParentAndCleanup(true);
    if (m_pBackgroundSprite && m_pBackgroundSprite->getParent()) m_pBackgroundSprite->removeFromParentAndCleanup(true);
    autorelease();
}

void SHPopLayer::closeView(engine::Node*) { removeFromParent(); }

void SHPopLayer::goBackCallBack(engine::Ref*) { removeFromParent(); }

bool SHPopLayer::ccTouchBegan(engine::Touch*, engine::Event*)
{
    if (!isVisibleInTree()) return false;
    if (m_bIsSelfDismiss) removeFromParent();
    return true;
}

} // namespace SHUI
