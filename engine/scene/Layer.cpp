/*
 * Connects a node to touch, key and accelerometer input while it is on stage. The setters store
 * what is wanted; onEnter() registers for whatever is enabled and onExit() undoes it. On a running
 * layer a changed setting takes effect at once, and a new touch mode, priority or swallow flag
 * means removing the touch handler and adding it again.
 */
#include "engine/scene/Layer.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"

namespace engine {
namespace {
SceneRunner* runner() { return SceneRunner::instance(); }
} // namespace

bool Layer::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(runner()->getWinSize());
    return true;
}

void Layer::onEnter()
{
    if (m_touchEnabled) registerTouches();
    if (m_keypadEnabled) runner()->getKeyDispatcher()->addDelegate(this);
    if (m_accelerometerEnabled) runner()->getAccelerometer()->setDelegate(this);
    Node::onEnter();
}

void Layer::onExit()
{
    if (m_touchEnabled) unregisterTouches();
    if (m_keypadEnabled) runner()->getKeyDispatcher()->removeDelegate(this);
    // There is one accelerometer delegate at a time, so a layer that has since taken the slot must
    // not be cleared by this one leaving.
    if (m_accelerometerEnabled && runner()->getAccelerometer()->getDelegate() == this)
        runner()->getAccelerometer()->setDelegate(nullptr);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher()
{
    // The swallow flag reaches the dispatcher only in one-by-one mode; multi-touch registration
    // passes just the priority.
    TouchDispatcher* dispatcher = runner()->getTouchDispatcher();
    if (m_touchMode == TouchMode::OneByOne)
        dispatcher->addTouchHandler(this, m_touchPriority, m_swallowsTouches);
    else
        dispatcher->addMultiTouchHandler(this, m_touchPriority);
}

void Layer::registerTouches() { registerWithTouchDispatcher(); }

void Layer::unregisterTouches()
{
    TouchDispatcher* dispatcher = runner()->getTouchDispatcher();
    // Removed in both roles because setTouchMode() has already stored the new mode by now, so
    // m_touchMode cannot tell which role was registered. The casts pick the matching base class.
    dispatcher->removeDelegate(static_cast<TouchHandler*>(this));
    dispatcher->removeDelegate(static_cast<MultiTouchHandler*>(this));
}

void Layer::reregisterTouches()
{
    // With touches off or the layer not running there is no registration to renew; onEnter() will
    // read the stored values.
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
    // Off stage only the flag changes, and onEnter() acts on it later.
    if (!isRunning()) return;
    if (enabled) runner()->getKeyDispatcher()->addDelegate(this);
    else runner()->getKeyDispatcher()->removeDelegate(this);
}

void Layer::setAccelerometerEnabled(bool enabled)
{
    if (m_accelerometerEnabled == enabled) return;
    m_accelerometerEnabled = enabled;
    if (!isRunning()) return;
    Accelerometer* accelerometer = runner()->getAccelerometer();
    if (enabled) accelerometer->setDelegate(this);
    else if (accelerometer->getDelegate() == this) accelerometer->setDelegate(nullptr);
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::didAccelerate(const Acceleration&) {}

} // namespace engine
