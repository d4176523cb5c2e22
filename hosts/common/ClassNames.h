// Class names of scene-tree nodes, as play scripts and frame reports name scenes.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace pocketclinic::host {

// The unqualified C++ class name of the object ("TitleScene", "StudioScene").
std::string unqualifiedClassName(const engine::Node& node);

// Class names of the direct children of `scene`, in child order. Null scene: none.
std::vector<std::string> childClassNames(const engine::Scene* scene);

// What a frame report calls the scene: the class of its first child that is not a plain layer or
// the background (the game's scene layer, e.g. "SplinterScene"), the scene's own class for a
// transition, "-" without a scene.
std::string sceneLabel(const engine::Scene* scene);

} // namespace pocketclinic::host
