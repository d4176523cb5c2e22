// `pocket-clinic` with a window: SDL2, a GLES2 context, the mouse as a finger, keys as the
// phone's Back and Menu, a key or a mouse shake as a jolt of the device.
//
// Keys: Escape and Backspace are Back, F1 is Menu, S jolts the device (as does shaking the mouse
// sideways with the right button held), F11 switches fullscreen, M mutes the game. Minimising the
// window sends the app to the background; restoring it brings it back. Back asks first, with the
// exit question drawn over the game (its keys: arrows or Tab, Enter or Space, Escape). Closing the
// window quits at once, except with --kiosk, where it asks the exit question too.
#pragma once

#include "hosts/common/AppEntryPoints.h"
#include "hosts/common/HostOptions.h"

namespace pocketclinic::host {

// Runs until the player quits (or --frames is reached); the process exit code.
int runDesktop(const HostOptions& options, AppEntryPoints entry);

} // namespace pocketclinic::host
