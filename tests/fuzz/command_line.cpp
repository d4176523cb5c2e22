// libFuzzer target: the command line parser takes any words (NUL-separated in the input) and
// either returns options or one line of error.
#include "hosts/common/HostOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args;
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word += char(data[i]);
        }
    }
    if (!word.empty()) args.push_back(word);
    std::string error;
    std::optional<pocketclinic::host::HostOptions> options = pocketclinic::host::parseHostOptions(args, &error);
    if (!options && error.empty()) abort();
    if (options && (options->width <= 0 || options->height <= 0)) abort();
    return 0;
}
