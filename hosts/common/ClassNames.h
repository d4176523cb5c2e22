// Class names of scene-tree nodes, for diagnostics (scenes go by their ids: SceneLabel.h).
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

} // namespace pocketclinic::host
