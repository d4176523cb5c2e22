// Scene-tree queries for the player: drawing order, picture and name matching.
#include "hosts/headless/NodeQuery.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/SceneTransition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <limits>

namespace pocketclinic::host {

namespace {

// Drawing order: children with negative z, the node, the other children (kept sorted by z).
void collectDrawOrder(engine::Node* node, std::vector<engine::Node*>& out)
{
    // The out scene goes in before the in scene, so once nodesTopmostFirst has reversed the list,
    // the in scene's nodes are found first. Either may be null and is then skipped.
    if (auto* transition = dynamic_cast<engine::SceneTransition*>(node)) {
        if (transition->getOutScene()) collectDrawOrder(transition->getOutScene(), out);
        if (transition->getInScene()) collectDrawOrder(transition->getInScene(), out);
    }
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z: for z values -2, -1, 0, 3 this loop takes two
    // children, the node follows, and the second loop goes on from the same i.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) collectDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectDrawOrder(children[i], out);
}

// Matches whole trailing path parts: "a.png" finds "ui/a.png" but not "ui/ba.png", as a slash must
// stand before the match. The strict size comparison keeps the index of that slash from going
// below zero.
bool endsWithPath(const std::string& path, const std::string& name)
{
    if (path == name) return true;
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

NodeLocation locate(const engine::Node& node, const Place& place)
{
    const engine::Size& size = node.getContentSize();
    // The place's fx and fy are fractions of the content size: 0.5,1 on a node 100 by 40 is the
    // local point 50,40.
    engine::Vec2 point = node.convertToWorldSpace(engine::Vec2(size.width * place.fx, size.height * place.fy));
    engine::Vec2 anchor = node.convertToWorldSpace(node.getAnchorPointInPoints());
    NodeLocation at{point.x, point.y, anchor.x, anchor.y, node.isVisibleInTree()};
    // The box starts inside out so that the first corner sets all four sides. lowest() is needed
    // because min() for a float is a tiny positive number, which would beat negative coordinates.
    at.left = at.bottom = std::numeric_limits<float>::max();
    at.right = at.top = std::numeric_limits<float>::lowest();
    // A rotated or flipped node can have its extreme at a different corner, so all four are
    // converted.
    for (engine::Vec2 corner : {engine::Vec2(0, 0), engine::Vec2(size.width, 0), engine::Vec2(0, size.height),
                                engine::Vec2(size.width, size.height)}) {
        const engine::Vec2 p = node.convertToWorldSpace(corner);
        at.left = std::min(at.left, p.x);
        at.right = std::max(at.right, p.x);
        at.bottom = std::min(at.bottom, p.y);
        at.top = std::max(at.top, p.y);
    }
    // A hair of slack: a picture laid flush with an edge may land a rounding error beyond it.
    constexpr float kSlack = 0.5f;
    const engine::Size win = engine::SceneRunner::instance()->getWinSize();
    at.onScreen = at.left >= -kSlack && at.bottom >= -kSlack && at.right <= win.width + kSlack &&
                  at.top <= win.height + kSlack;
    // Tested without the slack and apart from onScreen: a node hanging over an edge fails that
    // test, yet its point may still lie inside the window.
    at.pointOnScreen = at.x >= 0 && at.y >= 0 && at.x <= win.width && at.y <= win.height;
    return at;
}

} // namespace

std::vector<engine::Node*> nodesTopmostFirst(engine::Node* root)
{
    std::vector<engine::Node*> order;
    if (root) collectDrawOrder(root, order);
    return {order.rbegin(), order.rend()};
}

bool isDrawnFromPicture(const engine::Node& node, const std::string& name)
{
    engine::Texture* texture = nullptr;
    engine::SpriteFrame* shownFrame = nullptr; // nine-patches show a whole frame
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (sprite) {
        texture = sprite->getTexture();
    } else if (const auto* patch = dynamic_cast<const engine::NinePatchSprite*>(&node)) {
        shownFrame = patch->getSpriteFrame();
        texture = shownFrame ? shownFrame->getTexture() : nullptr;
    }
    // Nodes of other classes end here, as do a sprite without a texture and a nine-patch without a
    // frame.
    if (!texture) return false;
    if (endsWithPath(texture->getFilePath(), name)) return true;
    // Pictures made at run time have no file; the texture cache knows them by their key.
    if (endsWithPath(engine::TextureCache::instance()->getKeyForTexture(texture), name)) return true;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance()->findSpriteFrame(name);
    if (!frame) return false;
    // A sprite is asked whether it shows the frame; a nine-patch must hold the very same frame
    // object.
    return sprite ? sprite->isFrameDisplayed(frame) : shownFrame == frame;
}

std::optional<NodeLocation> findPlace(engine::Node* root, const Place& place)
{
    if (!place.isNode()) return std::nullopt;
    // Counts visible matches: for index 2 the topmost one raises it to 1 and is passed over, and
    // the next one is returned.
    int seen = 0;
    engine::Node* hidden = nullptr; // tags and names: the topmost hidden match, when none is visible
    for (engine::Node* node : nodesTopmostFirst(root)) {
        switch (place.kind) {
        case Place::Kind::Tag:
            // Tags ignore the index. The continue statements in this switch go on with the node
            // loop, past the counter below it.
            if (node->getTag() != place.tag) continue;
            if (node->isVisibleInTree()) return locate(*node, place);
            if (!hidden) hidden = node;
            continue;
        case Place::Kind::Name:
            // A scene's name is its id, not a node a finger can reach.
            if (node->getName() != place.picture || dynamic_cast<engine::Scene*>(node)) continue;
            if (!node->isVisibleInTree()) {
                if (!hidden) hidden = node;
                continue;
            }
            break;
        default:
            if (!node->isVisibleInTree() || !isDrawnFromPicture(*node, place.picture)) continue;
            break;
        }
        if (++seen == place.index) return locate(*node, place);
    }
    // For a name with index 1, getting here means no visible match, since the first would have
    // been returned. With a higher index some may have been visible, so a hidden one is not
    // offered.
    if (hidden && (place.kind == Place::Kind::Tag || place.index == 1)) return locate(*hidden, place);
    return std::nullopt;
}

} // namespace pocketclinic::host
