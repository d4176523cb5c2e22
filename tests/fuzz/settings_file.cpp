// libFuzzer target: the settings file parser takes any bytes; whatever it accepts writes back to
// the file that reads back to the same values.
#include "engine/platform/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace engine::settingsfile;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int> values;
    if (parse(text, values)) return 0;
    std::string written = serialize(values);
    std::map<std::string, int> again;
    if (parse(written, again) || again != values) abort();
    return 0;
}
