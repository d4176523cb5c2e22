// libFuzzer target: the string-table parser takes any bytes without reading or writing out of bounds.
#include "game/app/Languages.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<std::string, std::string> table;
    clinic::Languages::parseTable(reinterpret_cast<const char*>(data), size, table);
    return 0;
}
