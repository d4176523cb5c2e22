// Scene ids as hosts report them.
#include "hosts/common/SceneLabel.h"

#include "hosts/common/ClassNames.h"

#include "engine/core/SceneTransition.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace pocketclinic::host {

// Turns a scene into text for reports and matches one against a script's name; both functions test
// for a transition before reading the name, because a transition is itself a Scene.
std::string sceneLabel(const engine::Scene* scene)
{
    if (!scene) return "-";
    if (dynamic_cast<const engine::SceneTransition*>(scene)) return "(transition)";
    return scene->getName().empty() ? "(unnamed)" : scene->getName();
}

bool sceneIs(const engine::Scene* scene, const std::string& idOrClass)
{
    if (!scene || idOrClass.empty() || dynamic_cast<const engine::SceneTransition*>(scene)) return false;
    if (scene->getName() == idOrClass) return true;
    // Class names are gathered only once the scene's own name has failed to match.
    const std::vector<std::string> classes = childClassNames(scene);
    return std::find(classes.begin(), classes.end(), idOrClass) != classes.end();
}

} // namespace pocketclinic::host
