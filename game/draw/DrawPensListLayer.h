// The colour grid of the pens menu: one cell per pen of the chosen kind (four rows of six), or a
// single rainbow cell for the random-colour pen. The chosen cell is disabled, which shows its
// selected background and makes it ignore touches.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/draw/CellButton.h"

#include <vector>

namespace engine {
enum class ControlEvent : unsigned;
} // namespace engine

namespace clinic::studio {

class DrawPensListLayer : public engine::Node {
public:
    DrawPensListLayer() = default;

    // Same numbering as the pens menu's pen type.
    enum PenType { kNormalPen = 0, kLightPen = 1, kDoubleColorPen = 2, kChalkPen = 3, kRandomColorPen = 4 };
    // Cell k has the tag kCellTagBase + k.
    static constexpr int kCellTagBase = 10086;

    // A grid of width × height design units showing the normal pens, none chosen. null on failure.
    virtual bool init(float width, float height);

    // Not retained. Called with this grid when a cell is touched.
    // Called with this layer when a touch changes the choice. Kept while this lives: its owner
    // (the menu holding this as a child) may capture itself raw.
    void setOnValueChanged(engine::ObjectCallback callback) { m_onValueChanged = std::move(callback); }

    virtual int getPenType() const { return m_penType; }
    // Builds the cells of kind `type` (none chosen); the kind shown already does nothing.
    virtual void setPenType(int type);
    virtual int getSelectedIndex() const { return m_selectedIndex; }
    // Enables every cell, then disables cell `index` (none when out of range). Sends nothing.
    virtual void setSelectedIndex(int index);
    // The cells, children of the grid, in order.
    virtual const std::vector<engine::RefPtr<CellButton>>& getAllButtons() const { return m_allButtons; }
    // Takes the old cells off (they live on to the end of the frame) and adds the new ones.
    virtual void setAllButtons(std::vector<engine::RefPtr<CellButton>> buttons);
    // Cells per row, top row first.
    virtual const std::vector<int>& getLayout() const { return m_layout; }
    // Stores the rows and centres each cell in an equal rectangle of the grid.
    virtual void setLayout(const std::vector<int>& rows);

private:
    void cellTouched(engine::Ref* sender, engine::ControlEvent event);

    engine::ObjectCallback m_onValueChanged;
    int m_penType = -1;
    int m_selectedIndex = -1;
    std::vector<engine::RefPtr<CellButton>> m_allButtons;   // also children
    std::vector<int> m_layout;
};

} // namespace clinic::studio
