/*
 * Keeps the engine's current GL context and a generation number that rises when another context
 * takes over, and copies the window framebuffer into an Image.
 */
#include "engine/render/GLContext.h"

#include "engine/render/Image.h"

#include <GLES2/gl2.h>

namespace engine {
namespace {
GLContext* g_current = nullptr;
unsigned g_generation = 1;
} // namespace

GLContext::~GLContext()
{
    if (g_current == this) g_current = nullptr;
}

void GLContext::bindWindowFramebuffer() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, getWindowFramebuffer());
}

Image* GLContext::readWindowPixels() const
{
    const Size size = getFramebufferSize();
    const int w = int(size.width), h = int(size.height);
    Image* image = make<Image>(w, h);
    if (!image) return nullptr;
    // The caller may be drawing into some other framebuffer, so its binding is put back after the
    // read.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    bindWindowFramebuffer();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image->getData());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    image->flipVertically();
    image->setPremultiplied(true);
    return image;
}

void GLContext::setCurrent(GLContext* context)
{
    // Setting the same context again, or null, leaves the generation alone. Setting A, null, then
    // A bumps it twice, because null clears g_current.
    if (context && context != g_current) bumpGLContextGeneration();
    g_current = context;
    if (context) context->makeCurrent();
}

GLContext* GLContext::getCurrent() { return g_current; }

unsigned glContextGeneration() { return g_generation; }
void bumpGLContextGeneration() { ++g_generation; }

} // namespace engine
