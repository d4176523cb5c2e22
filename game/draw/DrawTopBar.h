// The strip along the top of the drawing studio: back, pen, stamp and eraser buttons, and on the
// right undo and the clean page. The pen
// button shows the current pen kind in its colours, the stamp button the current stamp, and the
// button of the current tool is drawn selected. The bar only displays: its owner sets what is
// selected, calls the reload that rebuilds a button, and connects the new button's action again.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Button;
} // namespace engine

namespace clinic::studio { class DrawTopBarButton; }

namespace clinic::studio {

class DrawTopBar : public engine::Layer {
public:
    DrawTopBar() = default;

    enum SelectedButtonType { kSelectedNone = -1, kSelectedPen = 0, kSelectedStamp = 1, kSelectedEraser = 2 };

    // Picture behind the buttons, centred on the bar.
    static constexpr const char* kBackgroundPicture = "DrawResources/ui/draw_xdt.png";
    // Left edges of the buttons (times the UI scale), design units.
    static constexpr float kBackX = 4, kPenX = 56, kStampX = 108, kEraserX = 160;
    // Undo and the clean page stand apart from the tools, at the right edge.
    static constexpr float kUndoX = 220, kCleanPageX = 270;

    // A bar of width × height design units with all four buttons and nothing selected. null on failure.
    virtual bool init(float width, float height);

    // The buttons now shown (children of the bar; a reload replaces them).
    virtual engine::Button* getBackButton() const { return m_backButton; }
    virtual void setBackButton(engine::Button* button) { m_backButton = button; }
    virtual DrawTopBarButton* getPenButton() const { return m_penButton; }
    virtual void setPenButton(DrawTopBarButton* button) { m_penButton = button; }
    virtual DrawTopBarButton* getStampButton() const { return m_stampButton; }
    virtual void setStampButton(DrawTopBarButton* button) { m_stampButton = button; }
    virtual DrawTopBarButton* getEraserButton() const { return m_eraserButton; }
    virtual void setEraserButton(DrawTopBarButton* button) { m_eraserButton = button; }
    engine::Button* getUndoButton() const { return m_undoButton; }
    engine::Button* getCleanPageButton() const { return m_cleanPageButton; }
    // Undo looks greyed (and takes no touch) while there is nothing to take back.
    void setUndoEnabled(bool enabled);

    virtual int getSelectedButtonType() const { return m_selectedButtonType; }
    // Deselects the button of the previous type and selects the one of `type`; the type already
    // held does nothing.
    virtual void setSelectedButtonType(int type);
    // A pens-menu kind (an index of pensMenuKinds(): 0 normal … 4 random colour). Stored only.
    virtual int getPenTypeSelectedIndex() const { return m_penTypeSelectedIndex; }
    virtual void setPenTypeSelectedIndex(int index) { m_penTypeSelectedIndex = index; }
    // An entry of the pen kind's palette (a used colour; a double colour for the double-colour pen). Stored only.
    virtual int getPenColorSelectedIndex() const { return m_penColorSelectedIndex; }
    virtual void setPenColorSelectedIndex(int index) { m_penColorSelectedIndex = index; }
    // A stamp of the stamp list. Stored only.
    virtual int getStampSelectedIndex() const { return m_stampSelectedIndex; }
    virtual void setStampSelectedIndex(int index) { m_stampSelectedIndex = index; }

    // Each replaces its button with a new one built from the current state (selected when its tool
    // is the current one). The caller connects the new button.
    void reloadBackButton();
    void reloadPenButton();
    void reloadStampButton();
    void reloadEraserButton();
    void reloadUndoButton();
    void reloadCleanPageButton();

private:
    // The tool button of a selected-button type, or null.
    DrawTopBarButton* buttonForType(int type) const;
    // Removes `old` (with cleanup), names (what play scripts call it), places and adds `button`.
    void install(engine::Button* old, engine::Button* button, const char* name, float x);

    engine::Button* m_backButton = nullptr;   // child
    DrawTopBarButton* m_penButton = nullptr;         // child
    DrawTopBarButton* m_stampButton = nullptr;       // child
    DrawTopBarButton* m_eraserButton = nullptr;      // child
    engine::Button* m_undoButton = nullptr;   // child
    engine::Button* m_cleanPageButton = nullptr;   // child
    int m_selectedButtonType = kSelectedNone;
    int m_penTypeSelectedIndex = 0;
    int m_penColorSelectedIndex = 0;
    int m_stampSelectedIndex = 0;
};

} // namespace clinic::studio
