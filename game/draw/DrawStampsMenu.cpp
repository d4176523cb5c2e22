/*
 * Builds the stamps panel and passes what happens in it to the owner's two callbacks. A touched
 * cell goes from the grid to stampChanged, which copies the index, reports the change and then
 * asks to be closed; the close button and the Back key only ask to be closed. The menu does not
 * remove itself: that is left to the owner.
 */
#include "game/draw/DrawStampsMenu.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "game/draw/DrawButtonParts.h"
#include "game/app/Languages.h"
#include "game/draw/MenuButton.h"
#include "game/draw/Sticker.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawStampsListLayer.h"
#include "game/draw/StarsBar.h"

namespace clinic::studio {
namespace {
// The panel's size should its picture be missing.
constexpr float kFallbackWidth = 290, kFallbackHeight = 380;
} // namespace

DrawStampsMenu* DrawStampsMenu::create()
{
    auto* menu = new DrawStampsMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool DrawStampsMenu::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    const float s = kUiScale;
    const engine::Size size = getContentSize();

    m_background = panelPicture(kBackgroundPicture, engine::Size(kFallbackWidth * s, kFallbackHeight * s));
    const engine::Size bg = m_background->getContentSize();
    m_background->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f - 40 * s));
    addChild(m_background, -999);

    // In the layer's coordinates, as the button is a child of the layer and not of the panel. The
    // panel's centre sits 40 units below the layer's, so its top edge is at (size.height +
    // bg.height) / 2 − 40 * s; the 45 here puts the button 5 units below that edge.
    const engine::Vec2 closeAt((size.width + bg.width) * 0.5f - 15 * s, (size.height + bg.height) * 0.5f - 45 * s);
    if (engine::Node* close = closeButton([this](auto* sender, auto event) { closeTouched(sender, event); }, closeAt)) {
        addChild(close, 999);
        m_closeButton = close;
    }

    if (Sticker* title = titleSticker(clinic::Languages::curLanguages()->valueForString("Stamp"), nullptr)) {
        title->setPosition(engine::Vec2(bg.width * 0.5f, bg.height - 22 * s));
        m_background->addChild(title);
    }
    if (StarsBar* stars = StarsBar::create()) {
        stars->setPosition(engine::Vec2(bg.width * 0.5f, bg.height - 4 * s));
        m_background->addChild(stars);
    }

    m_drawStampsListLayer = DrawStampsListLayer::create(260 * s, 280 * s);
    // The title, the stars and the close button may be missing, but setSelectedIndex and
    // stampChanged rely on the grid, so a menu without one is not built.
    if (!m_drawStampsListLayer) return false;
    m_drawStampsListLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_drawStampsListLayer->setPosition(engine::Vec2(bg.width * 0.5f, bg.height * 0.5f + 6 * s));
    m_drawStampsListLayer->setOnValueChanged([this](engine::Ref* sender) { stampChanged(sender); });
    m_background->addChild(m_drawStampsListLayer);
    fitPanel(this, m_background, {m_background, m_closeButton});
    return true;
}

void DrawStampsMenu::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    m_drawStampsListLayer->setSelectedIndex(index);
}

void DrawStampsMenu::notify(const engine::ObjectCallback& callback)
{
    // A copy: the call may replace the callbacks or close this menu.
    if (const engine::ObjectCallback call = callback) call(this);
}

void DrawStampsMenu::stampChanged(engine::Ref*)
{
    engine::RefPtr<DrawStampsMenu> self(this);   // closing may take the menu off the stage
    // Comes before the callbacks, so that the owner reads the new index from getSelectedIndex. The
    // grid's setSelectedIndex sends nothing, so this does not lead back into stampChanged.
    setSelectedIndex(m_drawStampsListLayer->getSelectedIndex());
    notify(m_onStampChanged);
    notify(m_onClose);
}

void DrawStampsMenu::closeTouched(engine::Ref*, engine::ControlEvent)
{
    // Keeps the menu alive until this method returns, should the owner drop it in the callback.
    engine::RefPtr<DrawStampsMenu> self(this);
    notify(m_onClose);
}

void DrawStampsMenu::onBackKey()
{
    engine::RefPtr<DrawStampsMenu> self(this);
    notify(m_onClose);
}

} // namespace clinic::studio
