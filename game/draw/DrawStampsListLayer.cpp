/*
 * Builds cells from the stamp files and turns a finger on a cell into a choice. A cell's tag
 * carries its stamp index, so cellTouched can read the choice from the sender, store it through
 * setSelectedIndex and only then call the listener, which can ask getSelectedIndex for it.
 */
#include "game/draw/DrawStampsListLayer.h"

#include "engine/scene/NinePatchSprite.h"
#include "game/draw/CellButton.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/DrawCellGrid.h"
#include "game/draw/ResourcesLoader.h"

namespace clinic::studio {
namespace {
constexpr float kStampScale = 0.45f;
constexpr float kSelectedOffset = 1;
} // namespace

bool DrawStampsListLayer::init(float width, float height)
{
    if (!engine::Node::init()) return false;
    setContentSize(engine::Size(width, height));
    m_onValueChanged = nullptr;
    loadButtons();
    return true;
}

void DrawStampsListLayer::loadButtons()
{
    CellList cells;
    const auto& stamps = Singleton<ResourcesLoader>::instance()->getStampFiles();
    for (size_t k = 0; k < stamps.size(); ++k) {
        const std::vector<ButtonIcon> icon = {{stamps[k].fileName}};
        engine::NinePatchSprite* normal = backgroundWithIcons("draw_xkd.png", icon, kStampScale);
        engine::NinePatchSprite* selected = backgroundWithIcons("draw_xjd.png", icon, kStampScale, kSelectedOffset);
        CellButton* button = makeCell(normal, selected);
        if (!button) continue;
        // Made from k, the index in the stamp files, even if an earlier cell was skipped: k = 3
        // gives 10089, and cellTouched gets back 10089 − 10086 = 3.
        button->setTag(kCellTagBase + static_cast<int>(k));
        button->addHandler(this, engine::ControlEvent::TouchDown,
                           [this](auto* sender, auto event) { cellTouched(sender, event); });
        cells.emplace_back(button);
    }
    setAllButtons(std::move(cells));
    // Places the cells stored just above, so it has to follow setAllButtons.
    setLayout({4, 4, 4, 4, 4, 4});
}

void DrawStampsListLayer::setAllButtons(std::vector<engine::RefPtr<CellButton>> buttons)
{
    replaceCells(this, m_allButtons, std::move(buttons));
}

void DrawStampsListLayer::setSelectedIndex(int index)
{
    // Stored as given, so getSelectedIndex may return an index that has no cell.
    m_selectedIndex = index;
    chooseCell(m_allButtons, index);
}

void DrawStampsListLayer::setLayout(const std::vector<int>& rows)
{
    m_layout = rows;
    layOutCells(this, m_allButtons, rows);
}

void DrawStampsListLayer::cellTouched(engine::Ref* sender, engine::ControlEvent)
{
    engine::RefPtr<DrawStampsListLayer> self(this);   // the listener may close the menu
    setSelectedIndex(static_cast<CellButton*>(sender)->getTag() - kCellTagBase);
    // A copy, since the listener may set another callback while this one runs.
    if (const engine::ObjectCallback call = m_onValueChanged) call(this);
}

} // namespace clinic::studio
