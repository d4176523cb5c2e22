// Finding what a play script names in the running scene: nodes by name, picture or tag, in the
// order a player sees them (topmost first).
#pragma once

#include "hosts/common/ClassNames.h"
#include "hosts/common/SceneLabel.h"
#include "hosts/headless/PlayScript.h"
#include "hosts/headless/PlayTarget.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace pocketclinic::host {

// Nodes of the tree under `root` in drawing order reversed: the node drawn last (on top) first.
// A transition scene stands for what it draws: its out scene, its in scene, then its own children.
std::vector<engine::Node*> nodesTopmostFirst(engine::Node* root);

// Whether `node` draws from the picture `name`: a sprite or nine-patch whose texture was loaded
// from a file of that name (the name may be given with its leading folders) or cached under that
// key, or that shows the sprite frame of that name.
bool isDrawnFromPicture(const engine::Node& node, const std::string& name);

// The node a place names, with its point and anchor in world (design) coordinates. Pictures: the
// index-th visible node drawn from it, topmost first. Names: the index-th visible node of that
// name (scenes, named with their ids, are not nodes of the place), or for index 1 the topmost
// hidden one when none is visible. Tags: the topmost visible node with the tag, or else the
// topmost hidden one.
std::optional<NodeLocation> findPlace(engine::Node* root, const Place& place);

} // namespace pocketclinic::host
