/*
 * Draws nodes into a GL texture through a framebuffer, either at once between begin and end or
 * later from a recorded queue. The queue is replayed before a new begin or a read of the pixels,
 * so recorded and immediate drawing keep their order. Before the framebuffer is used, its stored
 * context generation is compared with the current one; a mismatch on the drawing and copying paths
 * leads to recover, which refills the texture from the CPU copy that preserveContents took. Living
 * objects sit in one shared list, which preserveAll and recoverAll walk.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
// Plain pointers that own nothing: the constructor adds the object and the destructor takes it
// out.
std::vector<RenderTexture*>& liveRenderTextures()
{
    // Built at the first call, so a render texture constructed during static initialisation finds
    // the list ready.
    static std::vector<RenderTexture*> textures;
    return textures;
}
} // namespace

// A renderer that draws nothing and keeps every call, in order, for drawing into the texture later.
class RenderTexture::Queue : public Renderer {
public:
    explicit Queue(const RenderView& view) : m_view(view) {}

    void drawQuads(Texture* texture, const Quad* quads, size_t count, BlendFunc blend) override
    {
        // Without this, an empty batch would add a call with no quads and make empty() false.
        if (count == 0) return;
        // Merges with the last call only, so overlapping drawing keeps its order: quads with
        // textures A, A, B, A become three calls, not two. A solid rectangle also ends a run.
        if (m_calls.empty() || m_calls.back().solid || m_calls.back().texture.get() != texture ||
            !(m_calls.back().blend == blend))
            m_calls.push_back({RefPtr<Texture>(texture), blend, false, {}, {}, {}, {}});
        // The vertices are copied, so the caller's array need not outlive this call.
        m_calls.back().quads.insert(m_calls.back().quads.end(), quads, quads + count);
        m_quads += count;
    }
    void drawSolidRect(const AffineTransform& nodeToWorld, const Rect& rect, Rgba premultiplied,
                       BlendFunc blend) override
    {
        m_calls.push_back({RefPtr<Texture>(), blend, true, {}, nodeToWorld, rect, premultiplied});
        ++m_quads;
    }
    // Recording sends nothing to GL, so a flush in the middle of a visit leaves the queue as it
    // is.
    void flush() override {}
    unsigned getDrawCallCount() const override { return 0; }
    void beginFrame() override {}
    // A node that asks for the view while being recorded gets the texture's size and world
    // rectangle, not the window's.
    RenderView getView() const override { return m_view; }

    bool empty() const { return m_calls.empty(); }
    size_t quads() const { return m_quads; }
    void drawInto(Renderer& renderer)
    {
        for (const Call& call : m_calls) {
            if (call.solid)
                renderer.drawSolidRect(call.transform, call.rect, call.color, call.blend);
            else
                renderer.drawQuads(call.texture.get(), call.quads.data(), call.quads.size(), call.blend);
        }
        // Also gives up the texture references held since recording.
        drop();
    }
    void drop()
    {
        m_calls.clear();
        m_quads = 0;
    }

private:
    struct Call {
        // Strong, so the texture still exists at replay even when the recorded node has gone.
        RefPtr<Texture> texture;
        BlendFunc blend;
        bool solid;
        std::vector<Quad> quads;
        AffineTransform transform;   // solid rectangles
        Rect rect;
        Rgba color;
    };
    RenderView m_view;
    std::vector<Call> m_calls;
    size_t m_quads = 0;
};

RenderTexture::RenderTexture() { liveRenderTextures().push_back(this); }

RenderTexture::~RenderTexture()
{
    auto& live = liveRenderTextures();
    live.erase(std::find(live.begin(), live.end(), this));
    // A framebuffer name from a lost context means nothing in the new one, where the same number
    // may belong to another object; hence the generation test.
    if (m_framebuffer && m_generation == glContextGeneration()) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture) {
        // The texture may outlive us (a sprite holds it); it must not call back into a dead object.
        m_texture->setReloader(nullptr);
        m_texture->release();
    }
}

bool RenderTexture::init(int width, int height, Texture::PixelFormat format, float pixelsPerUnit)
{
    // The negated comparison also refuses NaN, for which > 0 is false.
    if (width <= 0 || height <= 0 || !(pixelsPerUnit > 0) || !Node::init()) {
        log("render texture: bad size %d x %d at %g pixels a unit", width, height, double(pixelsPerUnit));
        return false;
    }
    m_format = format;
    m_pixelsPerUnit = pixelsPerUnit;
    Texture* texture = make<Texture>(width, height, format, pixelsPerUnit);
    if (!texture) {
        log("render texture: cannot make a %d x %d texture", width, height);
        return false;
    }
    texture->retain();
    texture->setFlippedY(true);
    texture->setReloader([this](Texture& t) { return restoreTexture(t); });
    // Set before createFramebuffer, which attaches this texture by name, and before clear, which
    // takes its size from it.
    m_texture = texture;
    if (!createFramebuffer()) return false;
    clear(0, 0, 0, 0);

    m_sprite = make<Sprite>(m_texture);
    if (!m_sprite) return false;
    addChild(m_sprite);
    return true;
}

bool RenderTexture::createFramebuffer()
{
    // The binding is put back below, whether or not the framebuffer is complete, so this can run
    // amid other drawing.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    m_framebuffer = 0;
    glGenFramebuffers(1, &m_framebuffer);
    // Recorded before any clear: bindView calls recover on a mismatch and recover may call clear,
    // so a stale value here would make them call each other without end.
    m_generation = glContextGeneration();
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture->getName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("render texture: framebuffer incomplete (0x%x)", status);
        return false;
    }
    return true;
}

int RenderTexture::getPixelsWide() const { return m_texture ? m_texture->getPixelsWide() : 0; }
int RenderTexture::getPixelsHigh() const { return m_texture ? m_texture->getPixelsHigh() : 0; }

Renderer* RenderTexture::renderer() const { return SceneRunner::instance()->getRenderer(); }

void RenderTexture::begin()
{
    // Older queued drawing goes in first, beneath what the caller is about to draw.
    if (!m_drawing) drawQueued();
    bindView();
}

void RenderTexture::bindView()
{
    if (m_generation != glContextGeneration()) {
        // Drawn into before the context was recovered: make the framebuffer now.
        log("render texture: used on a new context before recovery");
        recover();
    }
    const int w = getPixelsWide(), h = getPixelsHigh();
    if (Renderer* r = renderer()) {
        r->pushView(view());
    } else {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glViewport(0, 0, w, h);
    }
    m_drawing = true;
}

RenderView RenderTexture::view() const
{
    RenderView v;
    v.framebuffer = m_framebuffer;
    v.width = getPixelsWide();
    v.height = getPixelsHigh();
    // The pixel size divided by the factor: 256 x 128 pixels at 2 pixels a unit give a world of
    // 128 x 64 units.
    v.world = Rect(0, 0, float(v.width) / m_pixelsPerUnit, float(v.height) / m_pixelsPerUnit);
    return v;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    // What was queued would be cleared away at once.
    if (m_queue) m_queue->drop();
    begin();
    if (Renderer* rr = renderer()) {
        rr->clear(RgbaF(r, g, b, a));
    } else {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void RenderTexture::end()
{
    if (!m_drawing) return;
    m_drawing = false;
    // Texture coordinates, here the whole texture. They stay so without a renderer, as plain GL
    // calls leave no record of what they touched.
    Rect changed(0, 0, 1, 1);
    bool drawn = true;
    if (Renderer* r = renderer()) {
        // Asked before popView, after which another view is the current one.
        drawn = r->drawnInView(&changed);
        r->popView();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_previousFramebuffer));
    }
    // A window frame that shows this texture draws again what changed in it.
    if (m_texture && drawn) m_texture->markContentChanged(&changed);
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::visitNode(Node* node)
{
    if (node) node->visit(renderer(), AffineTransform::identity());
}

void RenderTexture::queueNode(Node* node)
{
    if (!node) return;
    // Kept for later use once made; drawing or dropping empties it but leaves the object.
    if (!m_queue) m_queue = std::make_unique<Queue>(view());
    node->visit(m_queue.get(), AffineTransform::identity());
    // A long replay queues without a frame in between: keep the queue within one batch's reach.
    if (m_queue->quads() >= kMaxQueuedQuads) drawQueued();
}

bool RenderTexture::hasQueued() const { return m_queue && !m_queue->empty(); }

void RenderTexture::drawQueued()
{
    if (!hasQueued() || m_drawing) return;
    Renderer* r = renderer();
    // The recorded calls can be replayed only through a Renderer, so without one they are
    // discarded.
    if (!r) {
        m_queue->drop();
        return;
    }
    // Not begin(), which would come back here while the queue is still full and recurse.
    bindView();
    m_queue->drawInto(*r);
    end();
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentToWorld)
{
    // Before the sprite samples the texture, hidden or not (a hidden one may be read later).
    drawQueued();
    Node::visit(renderer, parentToWorld);
}

bool RenderTexture::copyPixels(RenderTexture& source, int sx, int sy, int w, int h, int dx, int dy)
{
    if (m_drawing || source.m_drawing || !m_texture) return false;
    // Clip to the source, then to this texture, moving both corners together.
    auto clip = [&w, &h](int& ax, int& ay, int& bx, int& by, int limitW, int limitH) {
        // Cutting the near edge moves the other corner by the same amount. With w = 10, ax = -3
        // and bx = 5, w becomes 7, bx 8 and ax 0. ax is zeroed last because both other steps use
        // it.
        if (ax < 0) { w += ax; bx -= ax; ax = 0; }
        if (ay < 0) { h += ay; by -= ay; ay = 0; }
        w = std::min(w, limitW - ax);
        h = std::min(h, limitH - ay);
    };
    clip(sx, sy, dx, dy, source.getPixelsWide(), source.getPixelsHigh());
    // The roles swap: a negative dx now moves sx up. w shrinks by as much, so sx + w is unchanged
    // and the block stays inside the source.
    clip(dx, dy, sx, sy, getPixelsWide(), getPixelsHigh());
    if (w <= 0 || h <= 0) return false;
    if (source.m_generation != glContextGeneration()) source.recover();
    if (m_generation != glContextGeneration()) recover();
    // What is queued in either lands before the copy, as it would have been drawn first.
    source.drawQueued();
    drawQueued();
    // Batches still held by the renderer must reach GL before the direct calls below.
    if (Renderer* r = renderer()) r->flush();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, source.m_framebuffer);
    glBindTexture(GL_TEXTURE_2D, m_texture->getName());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, dx, dy, sx, sy, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    const bool done = glGetError() == GL_NO_ERROR;
    const float pw = float(getPixelsWide()), ph = float(getPixelsHigh());
    // As fractions of this texture: dx = 32 and w = 64 in a texture 128 pixels wide give x = 0.25
    // and width 0.5.
    const Rect changed(float(dx) / pw, float(dy) / ph, float(w) / pw, float(h) / ph);
    m_texture->markContentChanged(&changed);
    return done;
}

Image* RenderTexture::newImage() const
{
    const int w = getPixelsWide(), h = getPixelsHigh();
    Image* image = make<Image>(w, h);
    if (!image) return nullptr;
    if (m_generation != glContextGeneration()) {
        // The context is gone: the preserved copy is all there is.
        if (m_savedPixels.size() != image->getDataSize()) return nullptr;
        memcpy(image->getData(), m_savedPixels.data(), m_savedPixels.size());
    } else {
        // The method is const, yet queued drawing belongs to the pixels being read. Between begin
        // and end this call does nothing.
        const_cast<RenderTexture*>(this)->drawQueued();
        if (Renderer* r = renderer()) r->flush();
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        // Rows are packed without padding, to match the image's buffer; an alignment of 8 would
        // pad rows of odd width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image->getData());
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
    // Both branches fill the image bottom-up, so one flip serves either.
    image->flipVertically();
    image->setPremultiplied(true);
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha) const
{
    Image* image = newImage();
    if (!image) {
        log("render texture: nothing to save to %s", path.c_str());
        return false;
    }
    return image->saveToFile(path, withAlpha);
}

void RenderTexture::preserveContents()
{
    if (m_generation != glContextGeneration()) return;   // already lost; keep what we have
    // Goes through newImage so that queued drawing is part of the copy.
    Image* image = newImage();
    if (!image) return;
    image->flipVertically();   // back to GL's bottom-up rows, as the texture holds them
    m_savedPixels.assign(image->getData(), image->getData() + image->getDataSize());
}

bool RenderTexture::restoreTexture(Texture& texture)
{
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    // Four bytes a pixel: 64 x 32 pixels need 8192 bytes. A copy of another size, or none, falls
    // through to empty storage.
    if (m_savedPixels.size() == size_t(w) * size_t(h) * 4) {
        Image pixels;
        pixels.initWithRGBA(m_savedPixels.data(), w, h, true);
        return texture.updateWithImage(pixels);
    }
    return texture.init(w, h, m_format, m_pixelsPerUnit);
}

// The order matters: the reload makes the texture that createFramebuffer attaches, and it reads
// m_savedPixels through restoreTexture, so the copy is dropped last.
bool RenderTexture::recover()
{
    if (!m_texture) return false;
    m_texture->reload();   // no-op when recovery already reloaded it
    m_framebuffer = 0;
    if (!createFramebuffer()) return false;
    // Without a copy the new storage holds no picture, so it is made transparent.
    if (m_savedPixels.empty()) clear(0, 0, 0, 0);
    m_savedPixels.clear();
    // clear() alone keeps the vector's capacity, which is as large as the whole picture.
    m_savedPixels.shrink_to_fit();
    return true;
}

void RenderTexture::preserveAll()
{
    for (RenderTexture* rt : liveRenderTextures()) rt->preserveContents();
}

void RenderTexture::recoverAll()
{
    // Walks a copy, so a render texture constructed during recovery cannot invalidate the loop's
    // iterators.
    const std::vector<RenderTexture*> snapshot = liveRenderTextures();
    for (RenderTexture* rt : snapshot)
        if (rt->m_generation != glContextGeneration()) rt->recover();
}

} // namespace engine
