// pocket-clinic: the desktop window, or with --headless the headless player.
#include "hosts/common/AppEntryPoints.h"
#include "hosts/common/HostOptions.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/HeadlessHost.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace clinic {
const char* gameVersion();
}

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // Photos, decoded pictures and the studio's page copies are megabytes each and short-lived.
    // With a fixed threshold they are mapped on their own and go back to the system when freed;
    // glibc's moving one keeps them in the heap instead (18 MB of a 720 x 1280 chain's peak).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    using namespace pocketclinic::host;
    std::string error;
    std::optional<HostOptions> options = parseHostOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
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
    if (!options->assetsDir.empty() && !std::filesystem::is_directory(options->assetsDir)) {
        std::fprintf(stderr, "pocket-clinic: --assets %s: no such directory\n", options->assetsDir.c_str());
        return 2;
    }
    AppEntryPoints entry = options->demo ? demoEntryPoints() : gameEntryPoints();
    return options->headless ? runHeadless(*options, entry) : runDesktop(*options, entry);
}
