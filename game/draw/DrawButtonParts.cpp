/*
 * Builds and places the pieces of menu panels: icon faces, titles, pictures, close buttons and
 * grid cells. Missing art is replaced by an empty nine-patch or sprite, so the layout that follows
 * still has an object to measure. Fitting a panel comes last, once its parts have their places and
 * children, because it measures what they draw and then moves and scales them together.
 */
#include "game/draw/DrawButtonParts.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/MenuButton.h"
#include "game/draw/Sticker.h"

#include <algorithm>

namespace clinic::studio {

engine::NinePatchSprite* backgroundWithIcons(const std::string& frame, const std::vector<ButtonIcon>& icons,
                                          float scale, float down, std::vector<engine::Sprite*>* made)
{
    engine::NinePatchSprite* background = engine::NinePatchSprite::createWithSpriteFrameName(frame);
    if (!background) background = engine::NinePatchSprite::create();
    const engine::Size size = background->getOriginalSize();
    for (const ButtonIcon& icon : icons) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(icon.frame);
        // Pushed before the null check, so made[i] belongs to icons[i] even when a frame is
        // missing.
        if (made) made->push_back(sprite);
        if (!sprite) continue;   // the sprite-frame cache has logged the name
        if (icon.tint) sprite->setColor(*icon.tint);
        sprite->setScale(scale);
        // Y grows upward, so a positive `down` is subtracted; a negative one lifts the icon.
        sprite->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f - down));
        background->addChild(sprite);
    }
    return background;
}

void layOutCells(const engine::Node* grid, const std::vector<engine::Node*>& cells, const std::vector<int>& rows)
{
    if (rows.empty()) return;
    const int longest = *std::max_element(rows.begin(), rows.end());
    if (longest <= 0) return;
    const engine::Size& size = grid->getContentSize();
    // Rows of 3 and 2 in a 300 × 200 grid give 100 × 100 cells: the first centre is (50, 150), and
    // the second row starts at (50, 50). A shorter row fills from the left and is not centred.
    const float cellWidth = size.width / float(longest);
    const float cellHeight = size.height / float(rows.size());
    const int n = static_cast<int>(rows.size());
    size_t next = 0;
    for (int r = 0; r < n; ++r) {
        for (int k = 0; k < rows[r]; ++k, ++next) {
            if (next >= cells.size()) return;
            // A null cell still uses up its place, because the loop header advances `next`.
            if (!cells[next]) continue;
            cells[next]->setPosition(engine::Vec2(cellWidth * (k + 0.5f), cellHeight * (n - r - 0.5f)));
        }
    }
}

Sticker* titleSticker(const std::string& text, engine::Label** label)
{
    const float s = kUiScale;
    engine::Label* title = engine::Label::create(text, "ChalkboardSE-Bold", 22 * s);
    // Written before the null check, so the caller's pointer is set even when no label was made.
    if (label) *label = title;
    if (!title) return nullptr;
    title->setColor(engine::Rgb{255, 255, 255});
    return Sticker::create(title, 3 * s, engine::RgbaF{0.42f, 0.15f, 0.04f, 1.0f}, engine::Size(3 * s, -3 * s),
                             engine::RgbaF{0, 0, 0, 0.2f});
}

engine::Sprite* panelPicture(const std::string& file, const engine::Size& fallback)
{
    if (engine::Sprite* picture = engine::Sprite::create(file)) return picture;
    engine::Sprite* empty = engine::Sprite::create();
    empty->setContentSize(fallback);
    return empty;
}

namespace {

// The room a fitted panel keeps from the window's edges.
constexpr float kPanelMargin = 4;

// What `node` and everything under it draw, in the space of `node`'s parent.
engine::Rect drawnBox(const engine::Node* node, const engine::AffineTransform& toParent)
{
    const engine::Size& size = node->getContentSize();
    // Starts from the node's own content rectangle, which the visible children then stretch.
    engine::Rect box = toParent.apply(engine::Rect(0, 0, size.width, size.height));
    for (const engine::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        // The child's transform is applied first, then this node's, so the recursion yields boxes
        // in one common space: that of the outermost node's parent.
        const engine::Rect part = drawnBox(child, child->nodeToParentTransform().concat(toParent));
        // An empty box draws nothing, and its bare position must not stretch the union.
        if (part.size.width <= 0 && part.size.height <= 0) continue;
        const float left = std::min(box.getMinX(), part.getMinX()), bottom = std::min(box.getMinY(), part.getMinY());
        const float right = std::max(box.getMaxX(), part.getMaxX()), top = std::max(box.getMaxY(), part.getMaxY());
        box = engine::Rect(left, bottom, right - left, top - bottom);
    }
    return box;
}

} // namespace

void fitPanel(const engine::Node* menu, engine::Node* panel, const std::vector<engine::Node*>& parts)
{
    const float height = menu->getContentSize().height;
    float bottom = 0, top = 0;
    bool first = true;
    for (const engine::Node* part : parts) {
        if (!part) continue;
        const engine::Rect box = drawnBox(part, part->nodeToParentTransform());
        // The first part sets both edges; starting from 0 would count the menu's bottom edge as
        // part of the panel.
        bottom = first ? box.getMinY() : std::min(bottom, box.getMinY());
        top = first ? box.getMaxY() : std::max(top, box.getMaxY());
        first = false;
    }
    // `first` is still true when there were no parts, or only null ones, to measure.
    if (first || bottom >= 0) return;
    // Scaled about the panel's centre: the parts keep their places on it.
    const float room = height - 2 * kPanelMargin;
    // In a menu 320 high the room is 312. Parts from -50 to 350 are 400 tall and shrink by 0.78;
    // parts 300 tall keep scale 1 and are only moved.
    const float scale = std::min(1.0f, room / (top - bottom));
    const engine::Vec2 centre = panel->getPosition();
    const float newBottom = centre.y + (bottom - centre.y) * scale;
    // Lifts the scaled bottom to the margin. With the centre at 150, the bottom -50 becomes 150 -
    // 200 × 0.78 = -6, so the rise is 10 and the parts span 4 to 316.
    const float rise = kPanelMargin - newBottom;
    for (engine::Node* part : parts) {
        if (!part) continue;
        const engine::Vec2 at = part->getPosition();
        // `centre` is a copy taken before the loop, so moving the panel, itself one of the parts,
        // does not shift the point the others scale about.
        part->setPosition(engine::Vec2(centre.x + (at.x - centre.x) * scale, centre.y + (at.y - centre.y) * scale + rise));
        // Multiplied into the present scale, so a part that already had its own keeps its
        // proportion to the rest.
        part->setScale(part->getScale() * scale);
    }
}

engine::Node* closeButton(engine::ControlHandler handler, const engine::Vec2& position)
{
    engine::NinePatchSprite* face = engine::NinePatchSprite::createWithSpriteFrameName("draw_gbbtn.png");
    if (!face) face = engine::NinePatchSprite::create();
    MenuButton* close = MenuButton::create(face);
    if (!close) return nullptr;
    close->setPreferredSize(face->getOriginalSize());
    close->setZoomOnTouchDown(false);
    close->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    close->setPosition(position);
    close->addHandler(nullptr, engine::ControlEvent::TouchUpInside, std::move(handler));
    return close;
}

} // namespace clinic::studio
