// libFuzzer target: the play-script parser takes any text and either returns commands or names a
// line of the script.
#include "hosts/headless/PlayScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pocketclinic::host;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseError error;
    std::optional<Script> script = parseScript(text, "fuzz.play", &error);
    if (!script && error.message.empty()) abort();
    if (script)
        for (const Command& command : script->commands) {
            if (command.line < 1) abort();
            (void)command.place.describe();
            (void)command.to.describe();
        }
    return 0;
}
