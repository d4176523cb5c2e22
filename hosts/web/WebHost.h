// The game on the page: a WebGL canvas as the window, the browser's frames (requestAnimationFrame)
// as the frame loop, and the page's events fed in through the exported entries of WebHost.cpp.
#pragma once

#include "hosts/common/AppEntryPoints.h"
#include "hosts/common/HostOptions.h"

namespace pocketclinic::host {

// Starts the game and returns (the browser runs the frames); 0, or 1 when nothing could start.
int runWeb(const HostOptions& options, AppEntryPoints entry);

} // namespace pocketclinic::host
