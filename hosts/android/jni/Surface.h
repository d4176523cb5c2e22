// The GL side of the Android/JVM host: the context the game draws with.
#pragma once

namespace android_host {

// Before the game's initialisation entry: makes sure the engine has a current context. On a
// device the Java renderer has made its own EGL context current and the engine draws into window
// framebuffer 0; a JVM without one (tests on a desktop JDK) gets a headless EGL context of the
// surface size, owned here. False when there is no context at all. Rendering thread only.
bool prepareSurface(int width, int height);

// The surface is now `width` × `height` pixels: the size the engine draws at follows it.
void resizeSurface(int width, int height);

// Forgets the context as a lost context would (tests of recovery): the next prepareSurface
// makes a new context.
void dropSurface();

} // namespace android_host
