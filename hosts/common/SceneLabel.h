// What hosts call a scene in frame reports, play scripts, the monkey and logs: the id the game
// gave it (its node name, "splinter"), not its C++ class.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace pocketclinic::host {

// The scene's id; "(transition)" for a transition between scenes, "(unnamed)" for a scene the
// game made without an id, "-" for none.
std::string sceneLabel(const engine::Scene* scene);

// Whether `scene` is the one a script names: by its id, or, as older scripts do, by the class of
// one of its direct children ("SplinterScene"). A transition is neither scene it joins.
bool sceneIs(const engine::Scene* scene, const std::string& idOrClass);

} // namespace pocketclinic::host
