// The stamp grid of the stamps menu: one cell per stamp (six rows of four), each showing the
// stamp's picture. The chosen cell is disabled, which shows its selected background and makes it
// ignore touches.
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

class DrawStampsListLayer : public engine::Node {
public:
    DrawStampsListLayer() = default;

    // Cell k has the tag kCellTagBase + k.
    static constexpr int kCellTagBase = 10086;

    // A grid of width × height design units with every stamp, none chosen. null on failure.
    virtual bool init(float width, float height);

    // Not retained. Called with this grid when a cell is touched.
    // Called with this layer when a touch changes the choice. Kept while this lives: its owner
    // (the menu holding this as a child) may capture itself raw.
    void setOnValueChanged(engine::ObjectCallback callback) { m_onValueChanged = std::move(callback); }

    virtual int getSelectedIndex() const { return m_selectedIndex; }
    // Enables every cell, then disables cell `index` (none when out of range). Sends nothing.
    virtual void setSelectedIndex(int index);
    virtual const std::vector<engine::RefPtr<CellButton>>& getAllButtons() const { return m_allButtons; }
    // Takes the old cells off (they live on to the end of the frame) and adds the new ones.
    virtual void setAllButtons(std::vector<engine::RefPtr<CellButton>> buttons);
    virtual const std::vector<int>& getLayout() const { return m_layout; }
    // Stores the rows (cells per row, top first) and centres each cell in an equal rectangle.
    virtual void setLayout(const std::vector<int>& rows);

    // One cell per stamp of the resources, laid out six rows of four.
    void loadButtons();

private:
    void cellTouched(engine::Ref* sender, engine::ControlEvent event);

    engine::ObjectCallback m_onValueChanged;
    int m_selectedIndex = -1;
    std::vector<engine::RefPtr<CellButton>> m_allButtons;   // also children
    std::vector<int> m_layout;
};

} // namespace clinic::studio
