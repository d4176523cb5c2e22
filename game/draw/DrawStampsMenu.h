// The panel in which the child picks one of the stamps. Its owner tells it the current stamp and
// reads the chosen index back when the menu says the stamp changed; picking a stamp then asks to
// be closed. The close button and the Back key ask to be closed too.
#pragma once

#include "engine/base/Callback.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
enum class ControlEvent : unsigned;
} // namespace engine

namespace clinic::studio {

class Sticker;
class DrawStampsListLayer;

class DrawStampsMenu : public engine::Layer {
public:
    static constexpr const char* kBackgroundPicture = "DrawResources/ui/draw_uibg2.png";

    // Autoreleased; null on failure.
    static DrawStampsMenu* create();
    bool init() override;

    // Called with this menu. Kept while the menu lives: the owner (the studio, which holds the
    // menu in a pop layer) may capture itself raw.
    void setOnStampChanged(engine::ObjectCallback callback) { m_onStampChanged = std::move(callback); }
    void setOnClose(engine::ObjectCallback callback) { m_onClose = std::move(callback); }

    virtual int getSelectedIndex() const { return m_selectedIndex; }
    // Stores it and marks that stamp's cell. Sends nothing.
    virtual void setSelectedIndex(int index);
    // Child of the background picture.
    virtual DrawStampsListLayer* getDrawStampsListLayer() const { return m_drawStampsListLayer; }
    engine::Sprite* getBackground() const { return m_background; }
    engine::Node* getCloseButton() const { return m_closeButton; }

    // The close notification.
    void onBackKey() override;

protected:
    DrawStampsMenu() = default;

private:
    void stampChanged(engine::Ref* sender);
    void closeTouched(engine::Ref* sender, engine::ControlEvent event);
    void notify(const engine::ObjectCallback& callback);

    engine::ObjectCallback m_onStampChanged;
    engine::ObjectCallback m_onClose;
    int m_selectedIndex = 0;
    DrawStampsListLayer* m_drawStampsListLayer = nullptr;   // child of the background
    engine::Sprite* m_background = nullptr;                 // child
    engine::Node* m_closeButton = nullptr;                  // child
};

} // namespace clinic::studio
