// The page starts the program with a command line as the desktop's: with --headless it plays a
// script on the page's canvas (the same player as the desktop's headless one) and returns the
// verdict; otherwise it starts the game and the browser runs its frames.
#include "hosts/common/AppEntryPoints.h"
#include "hosts/common/HostOptions.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/web/WebHost.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace pocketclinic::host;
    std::string error;
    std::optional<HostOptions> options = parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
        return 2;
    }
    AppEntryPoints entry = options->demo ? demoEntryPoints() : gameEntryPoints();
    return options->headless ? runHeadless(*options, entry) : runWeb(*options, entry);
}
