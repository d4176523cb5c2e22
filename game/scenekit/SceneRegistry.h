// Scene ids and the registry of scenes. Every scene has a stable id ("splinter") that play scripts,
// frame reports, the monkey and logs use, whatever its class is called; the scene's source
// registers the id with the scene's factory in one line beside its code:
//
//     const kit::SceneKind SplinterScene::kScene = kit::registerScene("splinter", &SplinterScene::scene);
//
// and whoever needs a scene of that kind makes it through the kind (or by id), which names the new
// scene with its id.
#pragma once

#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace clinic::kit {

// Builds a fresh scene of one kind: autoreleased, or null when it cannot be built.
using SceneFactory = engine::Scene* (*)();

// One kind of scene: its id and its factory. The id points at a string literal (static storage).
struct SceneKind {
    std::string_view id;
    SceneFactory factory = nullptr;

    // A fresh scene named with the id (engine::Node::getName); null when the factory gives none.
    engine::Scene* make() const;
};

// Records the kind and returns it. Meant for namespace-scope initialisers, which run before main:
// `id` must be a string literal. A second registration under an id already taken is refused
// (logged; the first stays) and returns a kind without a factory, so the mistake shows at once.
SceneKind registerScene(std::string_view id, SceneFactory factory);

// The registered kind with that id, or null.
const SceneKind* findScene(std::string_view id);
// A fresh scene of the registered kind `id`, named with it; null for an unknown id.
engine::Scene* makeScene(std::string_view id);
// Every registered id, sorted.
std::vector<std::string_view> registeredSceneIds();

} // namespace clinic::kit
