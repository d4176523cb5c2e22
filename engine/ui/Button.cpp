/*
 * Builds a push button from a nine-patch background per control state and an optional title label,
 * and turns touches into control events. Setters store a look under its state and call
 * needsLayout, which resolves the current state's background, text and colour, then derives the
 * button's size and centres the children in it. A touch runs from onTouchBegan through moves to an
 * end or cancel; m_pushed marks it as in progress, while the highlight follows whether the finger
 * is inside. Leaving the stage drops the touch without sending an event.
 */
#include "engine/ui/Button.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/NinePatchSprite.h"

#include <algorithm>

namespace engine {

Button* Button::create()
{
    auto* b = new Button();
    // A button that fails to initialise has not been autoreleased yet, so it is deleted directly
    // here and in the other factories.
    if (!b->init()) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Button* Button::create(NinePatchSprite* background)
{
    auto* b = new Button();
    if (!b->initWithBackgroundSprite(background)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Button* Button::create(Label* title, NinePatchSprite* background)
{
    auto* b = new Button();
    if (!b->initWithLabelAndBackgroundSprite(title, background)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Button* Button::create(const std::string& title, const std::string& fontName, float fontSize)
{
    auto* b = new Button();
    if (!b->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

// The shared initialiser refuses a null background, so a plain button gets an empty nine-patch.
bool Button::init() { return initWithLabelAndBackgroundSprite(nullptr, NinePatchSprite::create()); }

bool Button::initWithBackgroundSprite(NinePatchSprite* background)
{
    return initWithLabelAndBackgroundSprite(nullptr, background);
}

bool Button::initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                        float fontSize)
{
    Label* label = Label::create(title, fontName, fontSize);
    // A label that could not be made fails the whole button, whereas a null title passed straight
    // to the initialiser just means a button without text.
    return label && initWithLabelAndBackgroundSprite(label, NinePatchSprite::create());
}

bool Button::initWithLabelAndBackgroundSprite(Label* title, NinePatchSprite* background)
{
    if (!background || !Control::init()) return false;
    if (title) {
        m_titleLabel = title;
        m_titleLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(m_titleLabel, 1);
        // The label's own text and colour become the Normal entries; otherwise the first layout
        // would overwrite them with an empty string and white.
        m_titles[ControlState::Normal] = title->getString();
        m_titleColors[ControlState::Normal] = title->getColor();
    }
    // Set before the background goes in, so that the call below runs the first layout with the
    // title already in place.
    m_laidOut = true;
    setBackgroundSpriteForState(background, ControlState::Normal);
    return true;
}

// --- backgrounds ---

void Button::setBackgroundSpriteForState(NinePatchSprite* sprite, ControlState state)
{
    // Replaces the sprite kept for one state. Null only removes the old one, after which layout
    // falls back to the Normal background for that state; passing the same sprite again changes
    // nothing.
    auto it = m_backgrounds.find(state);
    NinePatchSprite* old = it != m_backgrounds.end() ? it->second : nullptr;
    if (old == sprite) return;
    RefPtr<NinePatchSprite> keep(old);
    if (old) {
        if (m_shownBackground == old) m_shownBackground = nullptr;
        removeChild(old, true);
        m_backgrounds.erase(state);
    }
    if (sprite) {
        m_backgrounds[state] = sprite;
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Hidden until layout decides: a background for a state other than the current one must
        // not show. It sits at order 0, below the title at 1.
        sprite->setVisible(false);
        addChild(sprite, 0);
    }
    needsLayout();
}

NinePatchSprite* Button::getBackgroundSpriteForState(ControlState state) const
{
    auto it = m_backgrounds.find(state);
    return it != m_backgrounds.end() ? it->second : nullptr;
}

// --- title ---

void Button::setTitleForState(const std::string& title, ControlState state)
{
    m_titles[state] = title;
    needsLayout();
}

std::string Button::getTitleForState(ControlState state) const
{
    auto it = m_titles.find(state);
    // Only a state with no entry falls back to Normal. An empty string stored for a state counts
    // as an entry and blanks the title there.
    if (it == m_titles.end()) it = m_titles.find(ControlState::Normal);
    return it != m_titles.end() ? it->second : std::string();
}

void Button::setTitleColorForState(const Rgb& color, ControlState state)
{
    m_titleColors[state] = color;
    needsLayout();
}

Rgb Button::getTitleColorForState(ControlState state) const
{
    auto it = m_titleColors.find(state);
    if (it == m_titleColors.end()) it = m_titleColors.find(ControlState::Normal);
    return it != m_titleColors.end() ? it->second : Rgb::white();
}

// --- size and look ---

void Button::setPreferredSize(const Size& size)
{
    m_preferredSize = size;
    needsLayout();
}

void Button::setMargins(float horizontal, float vertical)
{
    m_marginH = horizontal;
    m_marginV = vertical;
    needsLayout();
}

void Button::needsLayout()
{
    // Before initialisation has finished, setters only store their values; the first layout picks
    // them up.
    if (!m_laidOut) return;

    NinePatchSprite* shown = getBackgroundSpriteForState(m_state);
    if (!shown) shown = getBackgroundSpriteForState(ControlState::Normal);
    m_shownBackground = shown;

    Size titleSize;
    bool hasTitle = false;
    if (m_titleLabel) {
        m_titleLabel->setString(getTitleForState(m_state));
        m_titleLabel->setColor(getTitleColorForState(m_state));
        // An empty title takes no part in sizing, so its margins do not enlarge the button.
        hasTitle = !m_titleLabel->getString().empty();
        titleSize = m_titleLabel->getContentSize();
        titleSize = Size(titleSize.width + 2 * m_marginH, titleSize.height + 2 * m_marginV);
    }
    Size size;
    // One positive dimension is enough to use the preferred size, and a title can only enlarge it.
    // With 100 x 20 preferred, a title of 80 x 30 and margins 8 and 4, the title needs 96 x 38 and
    // the button becomes 100 x 38. Without a title, a dimension left at 0 stays 0.
    if (m_preferredSize.width > 0 || m_preferredSize.height > 0) {
        size = m_preferredSize;
        if (hasTitle) size = Size(std::max(size.width, titleSize.width), std::max(size.height, titleSize.height));
    } else if (hasTitle) {
        size = titleSize;
    } else if (NinePatchSprite* normal = getBackgroundSpriteForState(ControlState::Normal)) {
        // Measured from the Normal background even when another is shown, so differing artwork per
        // state does not resize the button.
        size = normal->getOriginalSize();
    }
    setContentSize(size);

    const Vec2 middle(size.width * 0.5f, size.height * 0.5f);
    // Hidden backgrounds are sized and centred too; with no match and no Normal sprite, shown is
    // null and none is visible.
    for (auto& [state, background] : m_backgrounds) {
        background->setPreferredSize(size);
        background->setPosition(middle);
        background->setVisible(background == shown);
    }
    if (m_titleLabel) m_titleLabel->setPosition(middle);
}

void Button::setOpacity(uint8_t opacity)
{
    Control::setOpacity(opacity);
    for (auto& [state, background] : m_backgrounds) background->setOpacity(opacity);
    if (m_titleLabel) m_titleLabel->setOpacity(opacity);
}

void Button::setColor(const Rgb& color)
{
    Control::setColor(color);
    // The title is left out because its colour comes from the per-state table, which layout
    // applies.
    for (auto& [state, background] : m_backgrounds) background->setColor(color);
}

void Button::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    // Zooms only during a touch, so highlighting from code leaves the scale alone. Handlers must
    // therefore set m_pushed before highlighting.
    applyZoom(highlighted && m_zoomOnTouchDown && m_pushed);
}

void Button::applyZoom(bool zoomed)
{
    // A repeated zoom would save the already enlarged scale as the normal one and grow the button
    // further each time.
    if (zoomed == m_zoomed) return;
    m_zoomed = zoomed;
    if (zoomed) {
        m_unzoomedScaleX = m_scaleX;
        m_unzoomedScaleY = m_scaleY;
        setScaleX(m_unzoomedScaleX * kZoomScale);
        setScaleY(m_unzoomedScaleY * kZoomScale);
    } else {
        setScaleX(m_unzoomedScaleX);
        setScaleY(m_unzoomedScaleY);
    }
}

// --- touch ---

void Button::onExit()
{
    // A touch in progress is forgotten: back on the stage the button starts afresh.
    if (m_pushed) {
        m_pushed = false;
        setHighlighted(false);
    }
    Control::onExit();
}

bool Button::onTouchBegan(Touch* touch, Event*)
{
    // A second finger is refused while one touch is in progress.
    if (m_pushed || !canTakeTouches() || !isTouchInside(touch)) return false;
    m_pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void Button::onTouchMoved(Touch* touch, Event*)
{
    if (!m_pushed) return;
    RefPtr<Button> self(this);   // a handler may remove the button between two sends
    // Disabled in mid-touch, the button loses its highlight and sends nothing, but m_pushed stays
    // set, so drag events resume if it is enabled again before the finger lifts.
    if (!m_enabled) {
        if (m_highlighted) setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // The highlight doubles as the record of where the finger last was. Crossing the edge sends
    // DragEnter or DragExit first, then DragInside or DragOutside for the same move.
    if (inside && !m_highlighted) {
        setHighlighted(true);
        sendActionsForControlEvents(ControlEvent::DragEnter);
    } else if (!inside && m_highlighted) {
        setHighlighted(false);
        sendActionsForControlEvents(ControlEvent::DragExit);
    }
    if (!m_pushed) return;   // the first handler took the button off the stage
    sendActionsForControlEvents(inside ? ControlEvent::DragInside : ControlEvent::DragOutside);
}

void Button::onTouchEnded(Touch* touch, Event*)
{
    if (!m_pushed) return;
    // Cleared before the event goes out, so a handler that takes the button off the stage does not
    // make onExit cancel this touch again.
    m_pushed = false;
    const bool inside = isTouchInside(touch);
    setHighlighted(false);
    if (!m_enabled) return;
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Button::onTouchCancelled(Touch*, Event*)
{
    if (!m_pushed) return;
    m_pushed = false;
    setHighlighted(false);
    // Unlike an ended touch, a cancelled one is reported even when the button has been disabled
    // meanwhile.
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

} // namespace engine
