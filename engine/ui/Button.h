// A push button: a nine-patch background per state (normal, highlighted, selected, disabled; a
// state without its own shows the normal one), an optional title label with a text and colour per
// state, a preferred size, and an optional zoom while a finger is down on it.
//
// Size: the preferred size when one is set, grown to fit the title and its margins; without a
// preferred size, the title with margins or else the normal background's picture size. Every
// background is stretched to that size and centred; the title sits in the middle.
//
// Touch events: TouchDown when a touch begins inside (the button is highlighted); on every move
// DragInside or DragOutside, preceded by DragEnter or DragExit when the finger has just crossed
// the edge (the highlight follows the finger); TouchUpInside or TouchUpOutside when it ends;
// TouchCancel if the system takes it away. A button disabled while held sends nothing more.
#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Control.h"

#include <map>
#include <string>

namespace engine {

class Label;
class NinePatchSprite;

class Button : public Control {
public:
    // All autoreleased; null on failure.
    // An empty button: no title, an empty background.
    static Button* create();
    static Button* create(NinePatchSprite* background);
    static Button* create(Label* title, NinePatchSprite* background);
    static Button* create(const std::string& title, const std::string& fontName, float fontSize);

    bool init() override;
    virtual bool initWithBackgroundSprite(NinePatchSprite* background);
    // `title` may be null (no title); `background` becomes the normal background.
    virtual bool initWithLabelAndBackgroundSprite(Label* title, NinePatchSprite* background);
    virtual bool initWithTitleAndFontNameAndFontSize(const std::string& title, const std::string& fontName,
                                                     float fontSize);

    // --- backgrounds ---
    // A child of the button (only the shown one is visible); null removes that state's background.
    void setBackgroundSpriteForState(NinePatchSprite* sprite, ControlState state);
    // That state's own background, or null.
    NinePatchSprite* getBackgroundSpriteForState(ControlState state) const;
    // The background shown now (the state's, else the normal one), or null.
    NinePatchSprite* getBackgroundSprite() const { return m_shownBackground; }

    // --- title ---
    void setTitleForState(const std::string& title, ControlState state);
    // That state's title, else the normal one.
    std::string getTitleForState(ControlState state) const;
    void setTitleColorForState(const Rgb& color, ControlState state);
    Rgb getTitleColorForState(ControlState state) const;
    // Child of the button, or null for a button without a title.
    Label* getTitleLabel() const { return m_titleLabel; }

    // --- size and look ---
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferredSize; }
    // Space between the title and the edge, design units (default 12 across, 2 up and down).
    void setMargins(float horizontal, float vertical);
    // Scale by 1.1 while highlighted (on by default).
    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    // Whether a claimed touch is on the button now.
    bool isPushed() const { return m_pushed; }

    void setHighlighted(bool highlighted) override;
    void needsLayout() override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Rgb& color) override;

    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    static constexpr float kZoomScale = 1.1f;

protected:
    Button() = default;

    bool m_pushed = false;            // a claimed touch is in progress
    bool m_zoomOnTouchDown = true;
    Size m_preferredSize;
    float m_marginH = 12, m_marginV = 2;

private:
    void applyZoom(bool zoomed);

    std::map<ControlState, NinePatchSprite*> m_backgrounds;   // children (owned through the child list)
    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, Rgb> m_titleColors;
    NinePatchSprite* m_shownBackground = nullptr;   // one of m_backgrounds
    Label* m_titleLabel = nullptr;               // child
    bool m_zoomed = false;
    float m_unzoomedScaleX = 1, m_unzoomedScaleY = 1;
    bool m_laidOut = false;   // needsLayout runs only once init has set everything up
};

} // namespace engine
