// The GL side of the Android/JVM host: the context the game draws with, and its renderer.
#pragma once

namespace android_host {

// Before the game's initialisation entry: makes sure the engine has a current context and a
// renderer. On a device the Java renderer has made its own EGL context current and the engine
// draws into window framebuffer 0; a JVM without one (tests on a desktop JDK) gets a headless EGL
// context of the surface size, owned here. Rendering thread only.
void prepareSurface(int width, int height);

// The surface is now `width` × `height` pixels: the size the engine draws at follows it.
void resizeSurface(int width, int height);

// Forgets the context and the renderer as a lost context would (tests of recovery): the next
// prepareSurface makes a new context.
void dropSurface();

} // namespace android_host
