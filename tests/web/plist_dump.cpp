// Prints what the engine's property-list reader makes of each file: built once with the desktop's
// XML library and once with the web build's own reader (hosts/web/shim), so the two outputs can be
// compared (plist_diff.sh).
#include "engine/render/PropertyList.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void dump(const engine::PlistValue& v, int depth)
{
    using Type = engine::PlistValue::Type;
    const std::string pad(size_t(depth) * 2, ' ');
    switch (v.type) {
    case Type::Dict:
        std::printf("%sdict %zu\n", pad.c_str(), v.dict.size());
        for (const auto& entry : v.dict) {
            std::printf("%s key [%s]\n", pad.c_str(), entry.key.c_str());
            dump(entry.value, depth + 1);
        }
        break;
    case Type::Array:
        std::printf("%sarray %zu\n", pad.c_str(), v.array.size());
        for (const auto& item : v.array) dump(item, depth + 1);
        break;
    default:
        std::printf("%svalue %d [%s] %.17g\n", pad.c_str(), int(v.type), v.text.c_str(), v.number);
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::PlistValue root;
        const bool ok = engine::parsePropertyList(text.data(), text.size(), root);
        std::printf("== %s: %s\n", argv[i], ok ? "read" : "refused");
        if (ok) dump(root, 0);
    }
    return 0;
}
