// Class names of scene-tree nodes.
#include "hosts/common/ClassNames.h"

#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace pocketclinic::host {

std::string unqualifiedClassName(const engine::Node& node)
{
    // Node is polymorphic, so typeid on the reference gives the object's dynamic class, not Node.
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Strip namespaces, but not inside template arguments.
    int depth = 0;
    size_t start = 0;
    // For "a::B<c::D>" the separator at index 1 moves start to 3, the one inside the brackets is
    // skipped at depth 1, and the result is "B<c::D>".
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

std::vector<std::string> childClassNames(const engine::Scene* scene)
{
    std::vector<std::string> names;
    if (!scene) return names;
    for (engine::Node* child : scene->getChildren()) names.push_back(unqualifiedClassName(*child));
    return names;
}

} // namespace pocketclinic::host
