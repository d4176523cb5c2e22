// The panel in which the child picks a pen: the row of pen kinds, the colour grid of the chosen
// kind, and a width slider with a preview dot. Its owner hands it the current choices, and reads
// them back (getDataControl) when the menu says the pen style changed or asks to be closed.
// Picking a colour sends both, in that order; changing the kind sends only the first; moving the
// slider sends nothing (the widths are read on close).
#pragma once

#include "engine/base/Callback.h"
#include "engine/scene/Layer.h"
#include "game/draw/PenChoices.h"

#include <cstdint>

namespace engine {
class Slider;
class Label;
class Sprite;
enum class ControlEvent : unsigned;
} // namespace engine

namespace clinic::studio {

class Sticker;
class DrawPenTypeSegmentedControl;
class DrawPensListLayer;

class DrawPensMenu : public engine::Layer {
public:
    DrawPensMenu() = default;

    // The pen choices: the kind (a menu index of pensMenuKinds()) and each kind's colour index and
    // width (PenChoices.h).
    using DataControl = PenChoices;

    static constexpr const char* kBackgroundPicture = "DrawResources/ui/draw_uibg3.png";
    static constexpr const char* kIndicatorPicture = "DrawResources/brush/pen_brush_1.png";

    // Null on failure.
    bool init() override;

    // Called with this menu. Kept while the menu lives: the owner (the studio, which holds the
    // menu in a pop layer) may capture itself raw.
    void setOnPenStyleChanged(engine::ObjectCallback callback) { m_onPenStyleChanged = std::move(callback); }
    void setOnClose(engine::ObjectCallback callback) { m_onClose = std::move(callback); }

    // Parts of the panel (children of its background picture, or null when a picture is missing).
    virtual DrawPenTypeSegmentedControl* getPenTypeSegmentedControl() const { return m_penTypeSegmentedControl; }
    virtual engine::Slider* getPenWidthSlider() const { return m_penWidthSlider; }
    virtual engine::Sprite* getPenWidthIndicator() const { return m_penWidthIndicator; }
    virtual DrawPensListLayer* getDrawPensListLayer() const { return m_drawPensListLayer; }
    virtual Sticker* getTitleSticker() const { return m_titleSticker; }
    engine::Sprite* getBackground() const { return m_background; }
    engine::Node* getCloseButton() const { return m_closeButton; }

    // Shows the choices: the kind selected, the kinds tinted, the kind's colours with its colour
    // chosen, the slider and the preview at the kind's width, the kind's title.
    void setDataControl(const DataControl& data);
    // The latest choices.
    const DataControl& getDataControl() const { return m_dataControl; }

    // The close notification.
    void onBackKey() override;

    // The preview scale of the current kind at its width (the light and double-colour pens' widths
    // are half their drawn size): its row's previewPerWidth times the width.
    static float indicatorScale(const DataControl& data);
    // Where the slider stands for the current kind's width: the inverse of what moving it sets
    // (the row's widthAtZero + widthPerSlider × value: normal 2v + 0.5, light and double colour
    // 0.5v, chalk and random colour v), clamped to 0–1, so touching the thumb without moving it
    // keeps the width.
    static float sliderValue(const DataControl& data);

private:
    void penTypeChanged(engine::Ref* sender);
    void colorChanged(engine::Ref* sender);
    void widthChanged(engine::Ref* sender, engine::ControlEvent event);
    void closeTouched(engine::Ref* sender, engine::ControlEvent event);
    // Grid, slider, preview and title for the current kind.
    void showPenType(const char* titleKey);
    void notify(const engine::ObjectCallback& callback);

    engine::ObjectCallback m_onPenStyleChanged;
    engine::ObjectCallback m_onClose;
    DrawPenTypeSegmentedControl* m_penTypeSegmentedControl = nullptr;   // child of the background
    engine::Slider* m_penWidthSlider = nullptr;                  // child of the background
    engine::Sprite* m_penWidthIndicator = nullptr;                      // child of the background
    DrawPensListLayer* m_drawPensListLayer = nullptr;                   // child of the background
    Sticker* m_titleSticker = nullptr;                                // child of the background
    engine::Label* m_titleLabel = nullptr;                              // held by the sticker
    engine::Sprite* m_background = nullptr;                             // child
    engine::Node* m_closeButton = nullptr;                              // child
    DataControl m_dataControl;
};

} // namespace clinic::studio
