// libFuzzer target: the settings file parser takes any bytes; whatever it accepts writes back to
// the file that reads back to the same values. Most inputs are sealed first (header, entry count
// and a valid checksum around the fuzzed lines) so the entry parser behind the checksum is reached.
#include "engine/platform/SettingsFile.h"

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace engine::settingsfile;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text(input);
    // A first byte with its low bit set leaves the input as it is: the header, end line and
    // checksum checks stay fuzzed too.
    if (size == 0 || !(data[0] & 1)) {
        std::string body(header());
        body.append(input.substr(std::min<size_t>(size, 1)));
        if (body.back() != '\n') body += '\n';
        size_t lines = size_t(std::count(body.begin(), body.end(), '\n')) - 1;
        char end[64];
        snprintf(end, sizeof end, "end %zu %08" PRIx32 "\n", lines, crc32(body));
        text = body + end;
    }
    std::map<std::string, int> values;
    if (parse(text, values)) return 0;
    std::string written = serialize(values);
    std::map<std::string, int> again;
    if (parse(written, again) || again != values) abort();
    return 0;
}
