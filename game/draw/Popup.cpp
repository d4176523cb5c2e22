#include "game/draw/Popup.h"

#include "engine/actions/Call.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/scene/ColorLayer.h"
#include "engine/ui/Control.h"

#include <algorithm>
#include <vector>

namespace clinic::studio {

namespace {
constexpr int kMaskZ = -999;
} // namespace

bool Popup::init(float width, float height)
{
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    setContentSize(engine::Size(width, height));
    m_maskLayer = engine::make<engine::ColorLayer>(engine::Rgba{0, 0, 0, 255}, width, height);
    if (!m_maskLayer) return false;
    m_maskLayer->setPosition(engine::Vec2(0, 0));
    m_maskLayer->setOpacity(0);
    addChild(m_maskLayer, kMaskZ);
    return true;
}

void Popup::show(bool animated)
{
    if (animated) {
        m_maskLayer->stopAllActions();
        m_maskLayer->runAction(engine::make<engine::FadeTo>(kFadeDuration, kShownMaskOpacity));
    } else {
        m_maskLayer->setOpacity(kShownMaskOpacity);
    }
}

void Popup::hide(bool animated, bool remove)
{
    if (remove) stopTakingInput();
    if (animated) {
        m_maskLayer->stopAllActions();
        engine::FiniteAction* fade = engine::make<engine::FadeTo>(kFadeDuration, 0);
        if (remove)
            m_maskLayer->runAction(engine::make<engine::Sequence>(
                fade, engine::make<engine::Call>([self = engine::RefPtr(this)] { self->hiddenAnimationDone(); })));
        else
            m_maskLayer->runAction(fade);
    } else {
        m_maskLayer->setOpacity(0);
        if (remove) removeFromParentAndCleanup(true);
    }
}

void Popup::hiddenAnimationDone() { removeFromParentAndCleanup(true); }

void Popup::stopTakingInput()
{
    // The mask no longer holds back what lies below: a stroke begun on the canvas while the menu
    // slides away keeps its start.
    setTouchEnabled(false);
    if (!m_subNode) return;
    engine::TouchDispatcher* touches = engine::SceneRunner::instance()->getTouchDispatcher();
    std::vector<engine::Node*> nodes{m_subNode};
    while (!nodes.empty()) {
        engine::Node* node = nodes.back();
        nodes.pop_back();
        if (auto* layer = dynamic_cast<engine::Layer*>(node)) {
            layer->setTouchEnabled(false);
            layer->setKeypadEnabled(false);
        }
        // A control registers itself while it is on the stage, and it stays there until it goes:
        // taken out of the dispatcher it gets no more touches, not even those it holds now (the
        // slider's), and leaving the stage later only finds it gone.
        if (auto* control = dynamic_cast<engine::Control*>(node))
            touches->removeDelegate(static_cast<engine::TouchHandler*>(control));
        for (engine::Node* child : node->getChildren()) nodes.push_back(child);
    }
}

void Popup::setSubNode(engine::Node* node)
{
    if (node == m_subNode) return;
    // Looked up by address: the old node may have been taken off by someone else meanwhile.
    const auto& children = getChildren();
    if (m_subNode && std::find(children.begin(), children.end(), m_subNode) != children.end())
        removeChild(m_subNode, true);
    m_subNode = node;
    if (!node) return;
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& size = getContentSize();
    const engine::Size& nodeSize = node->getContentSize();
    node->setPosition(engine::Vec2((size.width - nodeSize.width) * 0.5f, (size.height - nodeSize.height) * 0.5f));
    addChild(node, 0);
}

void Popup::registerWithTouchDispatcher()
{
    engine::SceneRunner::instance()->getTouchDispatcher()->addTouchHandler(this, kTouchPriority, true);
}

bool Popup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void Popup::onTouchMoved(engine::Touch*, engine::Event*) {}
void Popup::onTouchEnded(engine::Touch*, engine::Event*) {}
void Popup::onTouchCancelled(engine::Touch*, engine::Event*) {}

} // namespace clinic::studio
