// The registry of scene kinds, filled by the scenes' own registration lines before main.
#include "game/scenekit/SceneRegistry.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <map>
#include <string>

namespace clinic::kit {

namespace {

// Built on first use: registrations run during static initialisation, in no fixed order.
std::map<std::string_view, SceneKind>& registry()
{
    static std::map<std::string_view, SceneKind> kinds;
    return kinds;
}

} // namespace

engine::Scene* SceneKind::make() const
{
    engine::Scene* scene = factory ? factory() : nullptr;
    if (scene) scene->setName(std::string(id));
    return scene;
}

SceneKind registerScene(std::string_view id, SceneFactory factory)
{
    auto [it, added] = registry().try_emplace(id, SceneKind{id, factory});
    if (!added) {
        engine::log("scene id '%.*s' is registered twice; the second is ignored", int(id.size()), id.data());
        return SceneKind{id, nullptr};
    }
    return it->second;
}

const SceneKind* findScene(std::string_view id)
{
    auto it = registry().find(id);
    return it == registry().end() ? nullptr : &it->second;
}

engine::Scene* makeScene(std::string_view id)
{
    const SceneKind* kind = findScene(id);
    return kind ? kind->make() : nullptr;
}

std::vector<std::string_view> registeredSceneIds()
{
    std::vector<std::string_view> ids;
    for (const auto& [id, kind] : registry()) ids.push_back(id);
    return ids;
}

} // namespace clinic::kit
