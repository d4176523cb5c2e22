// pocket-clinic: the desktop window, or with --headless the headless player.
#include "hosts/common/AppEntryPoints.h"
#include "hosts/common/HostOptions.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/HeadlessHost.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace clinic {
// Declared here by hand, without a header: a change of its name or namespace shows up only when
// linking.
const char* gameVersion();
}

int main(int argc, char** argv)
{
    using namespace pocketclinic::host;
    std::string error;
    std::optional<HostOptions> options = parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
        // 2 marks a command line that cannot be used, here and for a bad --assets below;
        // runHeadless returns 1 for a run that failed.
        return 2;
    }
    if (options->help) {
        std::fputs(hostUsage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("pocket-clinic %s\n", clinic::gameVersion());
        return 0;
    }
    // An empty assetsDir passes unchecked; only a folder that was named has to exist.
    if (!options->assetsDir.empty() && !std::filesystem::is_directory(options->assetsDir)) {
        std::fprintf(stderr, "pocket-clinic: --assets %s: no such directory\n", options->assetsDir.c_str());
        return 2;
    }
    // Demo or game is chosen apart from headless or window, so either content runs on either host.
    AppEntryPoints entry = options->demo ? demoEntryPoints() : gameEntryPoints();
    return options->headless ? runHeadless(*options, entry) : runDesktop(*options, entry);
}
