// Surviving a lost GL context (the app went to the background and its context was destroyed).
#pragma once

namespace engine {

// Before the context may be lost: keeps a CPU copy of every render texture's pixels (the only
// GL contents that cannot be made again). Cheap to call more than once.
void preserveGLContents();

// After a new GL context is current (GLContext::setCurrent): the renderer's cached state and
// shaders, every live texture (cached files and run-time pictures), render-texture framebuffers
// and their preserved pixels, then the scene runner's GL defaults. The running scene goes on.
void recoverGLContext();

} // namespace engine
