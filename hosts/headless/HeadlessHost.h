// `pocket-clinic --headless`: the game (or the demo) on an offscreen context, driven by a play
// script or simply run for some frames.
#pragma once

#include "hosts/common/AppEntryPoints.h"
#include "hosts/common/HostOptions.h"

namespace pocketclinic::host {

// Frames a headless run without a script and without --frames runs.
constexpr long kDefaultHeadlessFrames = 60;

// Runs to the end; the process exit code: 0 when the script passed (or there was none), 1 when
// it failed, could not be read, or strict assets found missing files, or nothing could start.
int runHeadless(const HostOptions& options, AppEntryPoints entry);

} // namespace pocketclinic::host
