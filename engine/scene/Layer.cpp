#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {
namespace {
Director* director() { return Director::getInstance(); }
} // namespace

Layer* Layer::create()
{
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(director()->getWinSize());
    return true;
}

void Layer::onEnter()
{
    if (m_touchEnabled) registerTouches();
    if (m_keypadEnabled) director()->getKeyDispatcher()->addDelegate(this);
    if (m_accelerometerEnabled) director()->getAccelerometer()->setDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    if (m_touchEnabled) unregisterTouches();
    if (m_keypadEnabled) director()->getKeyDispatcher()->removeDelegate(this);
    if (m_accelerometerEnabled && director()->getAccelerometer()->getDelegate() == this)
        director()->getAccelerometer()->setDelegate(nullptr);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher()
{
    TouchDispatcher* dispatcher = director()->getTouchDispatcher();
    if (m_touchMode == TouchMode::OneByOne)
        dispatcher->addTouchHandler(this, m_touchPriority, m_swallowsTouches);
    else
        dispatcher->addMultiTouchHandler(this, m_touchPriority);
}

void Layer::registerTouches() { registerWithTouchDispatcher(); }

void Layer::unregisterTouches()
{
    TouchDispatcher* dispatcher = director()->getTouchDispatcher();
    dispatcher->removeDelegate(static_cast<TouchHandler*>(this));
    dispatcher->removeDelegate(static_cast<MultiTouchHandler*>(this));
}

void Layer::reregisterTouches()
{
    if (!m_touchEnabled || !isRunning()) return;
    unregisterTouches();
    registerTouches();
}

void Layer::setTouchEnabled(bool enabled)
{
    if (m_touchEnabled == enabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) registerTouches();
    else unregisterTouches();
}

void Layer::setTouchMode(TouchMode mode)
{
    if (m_touchMode == mode) return;
    m_touchMode = mode;
    reregisterTouches();
}

void Layer::setTouchPriority(int priority)
{
    if (m_touchPriority == priority) return;
    m_touchPriority = priority;
    reregisterTouches();
}

void Layer::setSwallowsTouches(bool swallows)
{
    if (m_swallowsTouches == swallows) return;
    m_swallowsTouches = swallows;
    reregisterTouches();
}

void Layer::setKeypadEnabled(bool enabled)
{
    if (m_keypadEnabled == enabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    if (enabled) director()->getKeyDispatcher()->addDelegate(this);
    else director()->getKeyDispatcher()->removeDelegate(this);
}

void Layer::setAccelerometerEnabled(bool enabled)
{
    if (m_accelerometerEnabled == enabled) return;
    m_accelerometerEnabled = enabled;
    if (!isRunning()) return;
    Accelerometer* accelerometer = director()->getAccelerometer();
    if (enabled) accelerometer->setDelegate(this);
    else if (accelerometer->getDelegate() == this) accelerometer->setDelegate(nullptr);
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::didAccelerate(const Acceleration&) {}

} // namespace engine
