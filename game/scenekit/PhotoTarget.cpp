/*
 * Copies a render target's pixels out a slice of rows at a time, from GL or, once the context
 * generation has changed, from the saved copy, and pushes queued drawing to GL beforehand.
 */
#include "game/scenekit/PhotoTarget.h"

#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace clinic::kit {

bool PhotoTarget::readRows(int y, int rows, uint8_t* out)
{
    const int w = getPixelsWide(), h = getPixelsHigh();
    if (y < 0 || rows <= 0 || y + rows > h) return false;
    const size_t stride = size_t(w) * 4;
    if (m_generation != engine::glContextGeneration()) {
        // The context went since the tap: the copy kept for it is what the screen showed.
        if (m_savedPixels.size() != stride * size_t(h)) return false;
        memcpy(out + stride * size_t(y), m_savedPixels.data() + stride * size_t(y), stride * size_t(rows));
        return true;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // Rows must be packed tightly to match `stride`: an alignment of 8 would pad a 101-pixel row
    // from 404 bytes to 408.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, out + stride * size_t(y));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return glGetError() == GL_NO_ERROR;
}

void PhotoTarget::submit()
{
    // glFlush comes last to cover the commands issued before it; unlike glFinish, it does not wait
    // for the GPU.
    drawQueued();
    if (engine::Renderer* r = renderer()) r->flush();
    glFlush();
}

} // namespace clinic::kit
