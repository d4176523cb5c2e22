// Pieces the studio's buttons and grids are built from: a nine-patch background carrying icon
// sprites from atlas frames, and the grid layout shared by the colour and stamp grids.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Control.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class NinePatchSprite;
class Sprite;
} // namespace engine

namespace clinic::studio {

// UI scale factor; the studio multiplies its fixed sizes (design units) by it.
inline constexpr float kUiScale = 1.0f;

class Sticker;

// One icon of a background: a sprite frame, tinted when `tint` is set.
struct ButtonIcon {
    std::string frame;
    const engine::Rgb* tint = nullptr;
};

// A nine-patch of `frame` (an empty one, drawing nothing, when the frame is missing) with the
// icons added as its children in order, centred on the picture's own size, at `scale`, moved
// down by `down` units. `made`, if given, receives each icon sprite (null for a missing frame), in
// order. Autoreleased.
engine::NinePatchSprite* backgroundWithIcons(const std::string& frame, const std::vector<ButtonIcon>& icons,
                                          float scale, float down = 0, std::vector<engine::Sprite*>* made = nullptr);

// Lays `cells` out in `grid`'s content rectangle: rows of the counts in `rows`, top row first, each
// cell centred in an equal rectangle (grid width ÷ longest row, grid height ÷ row count). Cells past
// the rows are left where they are.
void layOutCells(const engine::Node* grid, const std::vector<engine::Node*>& cells, const std::vector<int>& rows);

// A panel's title: `text` in white (font "ChalkboardSE-Bold", 22 units) with a 3-unit brown
// outline and a faint shadow 3 units down and right. `label` receives the label the sticker shows
// (change its text, then reload the sticker). Autoreleased; null when no font can be had.
Sticker* titleSticker(const std::string& text, engine::Label** label);

// A panel's close button: the "draw_gbbtn.png" frame (an empty face when it is missing), centred
// at `position`, calling `handler` when a touch ends inside it (the button keeps the callable while
// it lives). Autoreleased; null if the button cannot be made.
engine::Node* closeButton(engine::ControlHandler handler, const engine::Vec2& position);

// A panel picture, or (missing) an empty sprite of `fallback` size so the panel still lays out.
engine::Sprite* panelPicture(const std::string& file, const engine::Size& fallback);

// Keeps a menu's panel inside the menu's height: `parts` (the panel picture with everything drawn
// on it, and the close button beside it; all children of `menu`) are moved up just enough when
// they run off the bottom edge, and scaled down about the panel's centre when taller than the
// menu. A panel that fits is left where it is.
void fitPanel(const engine::Node* menu, engine::Node* panel, const std::vector<engine::Node*>& parts);

} // namespace clinic::studio
