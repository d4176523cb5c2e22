/*
 * Draws textured and plain-coloured quads through GL in batches, and can record a window frame
 * first so as to repaint only what changed. Without damage tracking, drawQuads gathers vertices
 * until the texture, blend or program changes, and flush sends them. With tracking, beginFrame
 * starts a recording, quads for the window go into runs, and endFrame finds the damaged rectangles
 * and redraws the runs inside them; quads under a pushed view are still batched directly. Both
 * ways, and replay, end in drawVertices, which relies on cached program and blend state that
 * applyView forgets at each change of view.
 */
#include "engine/render/gles2/GLES2Renderer.h"

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

// Fixed slots shared by both programs: link binds the shader names to them, and drawVertices sets
// its pointers by the same numbers.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

// u_projection packs the whole mapping into one vector: xy is the scale and zw the offset, as
// setProjection fills them.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// The vertex colour multiplies all four channels, so with premultiplied textures a fade has to
// lower r, g and b along with a.
const char* const kTexturedFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

const char* const kColoredFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

// Returns 0 after logging when the shader does not compile; link then gives up on the whole
// program.
GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("renderer: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both programs are built from the same vertex shader. A result of 0 ends up in m_programs, where
// the drawing methods test for it and skip their draws.
GLuint link(const char* fragmentSource)
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute slots take effect at link time, so these calls must come before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log("renderer: program does not link: %s", info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace

GLES2Renderer::GLES2Renderer()
{
    m_vertices.reserve(4 * 1024);
    createGLObjects();
}

GLES2Renderer::~GLES2Renderer() { destroyGLObjects(); }

// Runs for the constructor and again after a context loss. The generation noted here tells
// destroyGLObjects whether the names still belong to the current context.
void GLES2Renderer::createGLObjects()
{
    m_generation = glContextGeneration();
    const char* fragments[kProgramCount] = {kTexturedFragmentShader, kColoredFragmentShader};
    for (int i = 0; i < kProgramCount; ++i) {
        m_programs[i] = link(fragments[i]);
        m_projectionLocation[i] = m_programs[i] ? glGetUniformLocation(m_programs[i], "u_projection") : -1;
        // No projection has been set in the new program; flush and drawRun set one when this
        // differs from m_viewSerial.
        m_projectionSerial[i] = 0;
        if (m_programs[i] && i == kTextured) {
            // glUniform1i writes to the program in use, so the program is made current first. Unit
            // 0 matches the glActiveTexture call below.
            glUseProgram(m_programs[i]);
            glUniform1i(glGetUniformLocation(m_programs[i], "u_texture"), 0);
        }
    }
    // Two triangles per quad over bl, br, tl, tr.
    std::vector<GLushort> indices(kMaxQuadsPerBatch * 6);
    for (size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
        // Quad 1 starts at vertex 4 and gives the triangles 4, 5, 6 and 6, 5, 7. Indices are 16
        // bits wide, so a batch can address at most 65536 vertices, which is 16384 quads.
        const GLushort v = GLushort(q * 4);
        GLushort* i = &indices[q * 6];
        i[0] = v; i[1] = GLushort(v + 1); i[2] = GLushort(v + 2);
        i[3] = GLushort(v + 2); i[4] = GLushort(v + 1); i[5] = GLushort(v + 3);
    }
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_vertexBuffer);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    forgetStateCache();
}

// Sets values that match no real state, so that the next useProgram and setBlend really make their
// GL calls.
void GLES2Renderer::forgetStateCache()
{
    m_currentProgram = -1;
    m_blendEnabled = -1;
    m_blend = BlendFunc{~0u, ~0u};
}

void GLES2Renderer::destroyGLObjects()
{
    // Names of an earlier context are dead; they may belong to new objects now.
    if (m_generation != glContextGeneration()) return;
    for (GLuint& program : m_programs)
        if (program) glDeleteProgram(program);
    if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
}

// Vertices still waiting are dropped, not flushed, and the old names are zeroed without glDelete
// calls, because they mean nothing in the new context.
void GLES2Renderer::contextRecreated()
{
    m_vertices.clear();
    m_batchTexture.reset();
    for (GLuint& program : m_programs) program = 0;
    m_vertexBuffer = m_indexBuffer = 0;
    createGLObjects();
    applyView();
}

// Finds the world rectangle that the whole framebuffer shows. With 800 pixels across, a scale of 2
// and a viewport origin of 100, it starts at x = -50 and is 400 wide.
RenderView GLES2Renderer::windowView()
{
    RenderView view;
    const GLContext* context = GLContext::getCurrent();
    const SceneRunner* runner = SceneRunner::instance();
    Size pixels = context ? context->getFramebufferSize() : runner->getFrameSize();
    view.framebuffer = context ? context->getWindowFramebuffer() : 0;
    view.width = int(pixels.width);
    view.height = int(pixels.height);
    float sx = runner->getScaleX(), sy = runner->getScaleY();
    // Written as a negated test so that NaN falls back to 1 as well as zero and negative scales.
    if (!(sx > 0)) sx = 1;
    if (!(sy > 0)) sy = 1;
    const Vec2 origin = runner->getViewportOrigin();
    view.world = Rect(-origin.x / sx, -origin.y / sy, pixels.width / sx, pixels.height / sy);
    return view;
}

// These calls go past the cached blend state, which stays right only because applyView forgets it
// before the next drawing.
void GLES2Renderer::setGLDefaults()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
}

void GLES2Renderer::beginFrame()
{
    // Quads left over belong to the view that is still bound, so they go out before m_view
    // changes.
    flush();
    m_stats = FrameStats{};
    m_viewStack.clear();
    m_drawnStack.clear();
    m_drawn = Drawn{};
    m_view = windowView();
    applyView();
    // The framebuffer holds premultiplied colours, so the background is multiplied by its alpha:
    // red 1 at alpha 0.5 is cleared as 0.5.
    const RgbaF background(m_clearColor.r * m_clearColor.a, m_clearColor.g * m_clearColor.a,
                             m_clearColor.b * m_clearColor.a, m_clearColor.a);
    // Without tracking the window is cleared at once and quads are batched as they come; otherwise
    // the clear is kept in m_frameClear for drawRecorded.
    if (!m_tracking) {
        clear(background);
        return;
    }
    m_recording = true;
    m_runs.clear();
    m_frameQuads.clear();
    m_frameBoxes.clear();
    m_frameNodes.clear();
    m_nodeNames.clear();
    m_frameClear = background;
    m_damage.beginFrame(m_view.width, m_view.height);
    const RenderView& last = m_lastView;
    // Boxes are in pixels of the view, so they compare with the last drawn frame only if
    // framebuffer, rectangle, world mapping and GL context are all the same. Otherwise the whole
    // window counts as damaged.
    if (last.framebuffer != m_view.framebuffer || last.x != m_view.x || last.y != m_view.y ||
        last.width != m_view.width || last.height != m_view.height || !(last.world == m_view.world) ||
        m_lastGeneration != glContextGeneration())
        m_damage.invalidate();
}

// A real switch forgets the frame history, so the next tracked frame is not compared with one from
// before the switch. Setting the same value again keeps the history.
void GLES2Renderer::setDamageTracking(bool on)
{
    if (m_tracking == on) return;
    flush();
    m_tracking = on;
    m_recording = false;
    m_lastView = RenderView{};
    m_damage = FrameDamage{};
    m_checkedPixels.clear();
}

void GLES2Renderer::setNodeName(std::string name)
{
    // A repeated name in a row is stored once: A, A, B leaves two entries. recordQuads refers to
    // the last entry by its index.
    if (m_nodeNames.empty() || m_nodeNames.back() != name) m_nodeNames.push_back(std::move(name));
}

// The box is relative to the view's corner, with y counted from the bottom as in GL. recordQuads
// and mappedChange both depend on it never being smaller than what the quad fills.
PixelRect GLES2Renderer::pixelBox(const Quad& q) const
{
    const Rect& world = m_view.world;
    const float sx = float(m_view.width) / world.size.width, sy = float(m_view.height) / world.size.height;
    const float minX = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), maxX = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
    const float minY = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}), maxY = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
    // A pixel of margin: rasterisation samples pixel centres, and rounding must never shrink a quad.
    auto lo = [](double v, int limit) { return int(std::clamp(std::floor(v) - 1, 0.0, double(limit))); };
    // At one pixel per unit, a quad from 10.5 to 20.2 becomes 9 to 22. The clamp comes before the
    // cast to int, so far-off coordinates do not overflow, and a quad well to the left ends as 0
    // to 0, an empty box.
    auto hi = [](double v, int limit) { return int(std::clamp(std::ceil(v) + 1, 0.0, double(limit))); };
    PixelRect box{lo((double(minX) - world.origin.x) * sx, m_view.width), lo((double(minY) - world.origin.y) * sy, m_view.height),
                  hi((double(maxX) - world.origin.x) * sx, m_view.width), hi((double(maxY) - world.origin.y) * sy, m_view.height)};
    // A degenerate quad (zero area) still damages its bounds: it may have had area a frame ago.
    return box;
}

// The inverse of pixelBox's mapping, without its margin; drawRun uses it to clip the fill count to
// the rectangle being repainted.
Rect GLES2Renderer::worldRect(const PixelRect& r) const
{
    const Rect& world = m_view.world;
    const float ux = world.size.width / float(m_view.width), uy = world.size.height / float(m_view.height);
    return Rect(world.origin.x + float(r.x0) * ux, world.origin.y + float(r.y0) * uy, float(r.x1 - r.x0) * ux,
                float(r.y1 - r.y0) * uy);
}

// Stores quads for endFrame instead of drawing them. Neighbours with the same texture, program and
// blend share a run, and the order of arrival is kept because blending depends on it.
void GLES2Renderer::recordQuads(Texture* texture, const Quad* quads, size_t count, BlendFunc blend)
{
    // pixelBox divides by the world size, so an empty view is turned away first.
    if (m_view.width <= 0 || m_view.height <= 0 || !(m_view.world.size.width > 0) || !(m_view.world.size.height > 0))
        return;
    const Program program = texture ? kTextured : kColored;
    const uint32_t node = m_nodeNames.empty() ? 0 : uint32_t(m_nodeNames.size() - 1);
    for (size_t i = 0; i < count; ++i) {
        const PixelRect box = pixelBox(quads[i]);
        if (box.empty()) continue; // wholly outside the window: draws nothing
        // Only the last run may be extended: joining an earlier one would move the quad beneath
        // those recorded between. The run's RefPtr keeps the texture alive until the frame is
        // drawn.
        if (m_runs.empty() || m_runs.back().texture.get() != texture || !(m_runs.back().blend == blend) ||
            m_runs.back().program != program)
            m_runs.push_back({RefPtr<Texture>(texture), program, blend, m_frameQuads.size(), 0});
        // Quads and boxes are parallel arrays: a run's first and count index both, so they must
        // grow together.
        m_frameQuads.push_back(quads[i]);
        m_frameBoxes.push_back(box);
        if (m_checking) m_frameNodes.push_back(node);
        ++m_runs.back().count;
    }
}

namespace {

// Everything a quad's pixels depend on within one view but its texture's pixels: its vertices,
// which texture, and how it is blended.
uint64_t quadKey(const Quad& q, uint64_t textureSerial, int program, BlendFunc blend)
{
    // Four vertices of two position floats, four colour bytes and two texture floats make 4 × 20 =
    // 80 bytes. The size check ensures that the copy below takes in the whole quad.
    static_assert(sizeof(Quad) == 80, "a quad is ten 64-bit words");
    uint64_t words[10];
    std::memcpy(words, &q, sizeof words);
    // The key works on bits, not on values: 0.0 and -0.0 give different keys, which costs at most
    // a needless repaint.
    uint64_t h = 0x9E3779B97F4A7C15ull ^ (textureSerial * 0xC2B2AE3D27D4EB4Full) ^
                 (uint64_t(program) << 56) ^ (uint64_t(blend.src) << 32) ^ blend.dst;
    for (uint64_t w : words) {
        // Each word is mixed with the state left by those before it, so the same words in another
        // order, such as two swapped corners, give another key.
        h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
    }
    return h;
}

} // namespace

// Returns whether the window was drawn. A tracked frame without damage draws nothing and returns
// false; an untracked one returns true.
bool GLES2Renderer::endFrame()
{
    if (!m_recording) {
        flush();
        return true;
    }
    m_recording = false;
    flush(); // a render texture's batch
    m_mismatch.reset();
    // Keys are made now: a render texture drawn into after its quad was recorded shows its new
    // pixels, and its new version says so.
    // A quad's key names its texture, not what the texture holds: a texture drawn into since the
    // last frame damages, in each quad that shows it, only the part that changed.
    m_frameVersions.clear();
    for (const Run& run : m_runs) {
        const uint64_t serial = run.texture ? run.texture->getSerial() : 0;
        for (size_t q = run.first; q < run.first + run.count; ++q)
            m_damage.addQuad(quadKey(m_frameQuads[q], serial, run.program, run.blend), m_frameBoxes[q]);
        if (!run.texture) continue;
        const uint64_t version = run.texture->getContentVersion();
        m_frameVersions[serial] = version;
        const auto last = m_lastVersions.find(serial);
        // A texture absent from the last drawn frame has no earlier version to compare with, and
        // an unchanged version has nothing to add.
        if (last == m_lastVersions.end() || last->second == version) continue;
        for (const Rect& changed : run.texture->changedSince(last->second))
            for (size_t q = run.first; q < run.first + run.count; ++q)
                m_damage.addDamage(mappedChange(m_frameQuads[q], changed, *run.texture));
    }
    // The background can show anywhere between quads, so a new clear colour damages the whole
    // window.
    if (!(m_frameClear.r == m_lastClear.r && m_frameClear.g == m_lastClear.g && m_frameClear.b == m_lastClear.b &&
          m_frameClear.a == m_lastClear.a))
        m_damage.invalidate();
    // The damage is closed only after every quad, texture change and clear colour has been taken
    // in.
    const std::vector<PixelRect>& damage = m_damage.finish();
    m_stats.damagedPixels = double(m_damage.damagedPixels());
    bool drawn = false, whole = false;
    if (!damage.empty()) {
        const std::vector<PixelRect> area = m_damage.repaintArea(m_bufferAge);
        whole = area.size() == 1 && area.front() == m_damage.window();
        drawRecorded(area);
        m_damage.presented();
        // The last-frame state moves on only when something was drawn, so a skipped frame leaves
        // the next one comparing with what was really put in the window.
        m_lastVersions.swap(m_frameVersions);
        m_lastView = m_view;
        m_lastGeneration = glContextGeneration();
        m_lastClear = m_frameClear;
        drawn = true;
    }
    m_stats.windowDrawn = drawn;
    // A frame drawn whole is the full repaint itself.
    if (m_checking && !whole) checkFrame(drawn);
    else m_checkedPixels.clear();
    return drawn;
}

// Takes a rectangle relative to the view and adds the view's corner, since glScissor counts from
// the framebuffer's. Null turns the test off.
void GLES2Renderer::setScissor(const PixelRect* rect)
{
    if (rect) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_view.x + rect->x0, m_view.y + rect->y0, rect->x1 - rect->x0, rect->y1 - rect->y0);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    if (m_capture) {
        FrameCapture::Step step;
        step.kind = FrameCapture::Step::Kind::Scissor;
        if (rect) {
            step.view.x = m_view.x + rect->x0;
            step.view.y = m_view.y + rect->y0;
            step.view.width = rect->x1 - rect->x0;
            step.view.height = rect->y1 - rect->y0;
        }
        m_capture->steps.push_back(std::move(step));
    }
}

// Repaints each rectangle from the ground up: clear, then the runs in recorded order. The scissor
// limits the clear as well as the quads, and since every pass starts with a clear, a pixel in two
// rectangles is not blended twice.
void GLES2Renderer::drawRecorded(const std::vector<PixelRect>& rects)
{
    const bool whole = rects.size() == 1 && rects.front() == m_damage.window();
    std::vector<Quad> scratch;
    for (const PixelRect& rect : rects) {
        if (!whole) setScissor(&rect);
        clearFramebuffer(m_frameClear);
        for (size_t run = 0; run < m_runs.size(); ++run) drawRun(run, rect, whole, scratch);
    }
    // Switched off again because clear counts on reaching the whole framebuffer.
    if (!whole) setScissor(nullptr);
}

// Draws one run within one rectangle. For a partial repaint `scratch` receives the quads whose
// boxes touch the rectangle, in their old order; it is passed in so that its memory is reused from
// run to run.
void GLES2Renderer::drawRun(size_t index, const PixelRect& rect, bool whole, std::vector<Quad>& scratch)
{
    const Run& run = m_runs[index];
    const Quad* quads = &m_frameQuads[run.first];
    size_t count = run.count;
    if (!whole) {
        scratch.clear();
        for (size_t q = run.first; q < run.first + run.count; ++q)
            if (m_frameBoxes[q].intersects(rect)) scratch.push_back(m_frameQuads[q]);
        quads = scratch.data();
        count = scratch.size();
    }
    if (count == 0) return;
    if (m_countFill) countFill(quads, count, run.blend, worldRect(rect));
    if (!m_programs[run.program]) return;
    // Projections are set on demand: a program unused in this view costs no uniform call, and one
    // already set for it is left alone.
    if (m_projectionSerial[run.program] != m_viewSerial) {
        useProgram(run.program);
        setProjection(run.program, m_view.world);
        m_projectionSerial[run.program] = m_viewSerial;
    }
    const unsigned texture = run.texture ? run.texture->getName() : 0;
    for (size_t done = 0; done < count;) {
        // The index buffer covers kMaxQuadsPerBatch quads, so a longer run is split: two and a
        // half times that number takes three draws.
        const size_t n = std::min(count - done, kMaxQuadsPerBatch);
        drawVertices(run.program, texture, run.blend, &quads[done].bl, n * 4);
        if (m_capture) {
            FrameCapture::Step step;
            step.kind = FrameCapture::Step::Kind::Draw;
            step.texture = texture;
            step.textured = run.program == kTextured;
            step.blend = run.blend;
            step.vertices.assign(&quads[done].bl, &quads[done].bl + n * 4);
            m_capture->steps.push_back(std::move(step));
        }
        ++m_stats.drawCalls;
        m_stats.quads += n;
        done += n;
    }
}

// Obeys the scissor in force, which is how drawRecorded clears a single rectangle.
void GLES2Renderer::clearFramebuffer(const RgbaF& c)
{
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_capture) {
        FrameCapture::Step step;
        step.kind = FrameCapture::Step::Kind::Clear;
        step.color = c;
        m_capture->steps.push_back(std::move(step));
    }
}

// Tests the tracking by reading the window, repainting it whole from the same recording and
// reading it again. A pixel that differs was left stale by the partial repaint.
void GLES2Renderer::checkFrame(bool drawn)
{
    const int w = m_view.width, h = m_view.height;
    if (w <= 0 || h <= 0) return;
    const size_t bytes = size_t(w) * size_t(h) * 4;
    std::vector<uint8_t> tracked, whole(bytes);
    glBindFramebuffer(GL_FRAMEBUFFER, m_view.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // A frame that drew nothing left the window as the last check's repaint made it.
    if (!drawn && m_checkedPixels.size() == bytes) {
        tracked.swap(m_checkedPixels);
    } else {
        tracked.resize(bytes);
        glReadPixels(m_view.x, m_view.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, tracked.data());
    }
    // The full repaint stays in the window: a fault found once does not spread to later frames.
    const FrameStats stats = m_stats;
    // Capture is off and the counters are put back afterwards, so the extra repaint shows up in
    // neither the captured steps nor the frame's figures.
    FrameCapture* capture = m_capture;
    m_capture = nullptr;
    drawRecorded({m_damage.window()});
    m_capture = capture;
    m_stats = stats;
    glReadPixels(m_view.x, m_view.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, whole.data());
    struct Keep {
        std::vector<uint8_t>& from;
        std::vector<uint8_t>& to;
        // Runs when the function ends, after the comparison and also after its early break, and
        // hands the full repaint to m_checkedPixels for the next frame that draws nothing.
        ~Keep() { to.swap(from); }
    } keep{whole, m_checkedPixels};
    for (size_t i = 0; i < tracked.size(); i += 4) {
        if (std::memcmp(&tracked[i], &whole[i], 4) == 0) continue;
        // Four bytes a pixel, rows from the bottom: at a width of 100, byte 1000 is pixel 250, so
        // x = 50 and y = 2.
        const int x = int(i / 4 % size_t(w)), y = int(i / 4 / size_t(w));
        DamageMismatch mismatch;
        mismatch.x = x;
        // Reported from the top: row 2 from the bottom of a 60-pixel view becomes 57.
        mismatch.y = h - 1 - y;
        mismatch.node = "nothing drawn there (what the frame before drew there went)";
        // Searched from the last quad back, since the one drawn last lies on top. Boxes carry a
        // margin, so a quad that merely comes close to the pixel can be named.
        for (size_t q = m_frameQuads.size(); q-- > 0;) {
            if (!m_frameBoxes[q].contains(x, y)) continue;
            // Node indices are recorded only while m_checking is set, so the list can be shorter
            // than the quads.
            const uint32_t node = q < m_frameNodes.size() ? m_frameNodes[q] : 0;
            mismatch.node = node < m_nodeNames.size() ? m_nodeNames[node] : "a node";
            for (const Run& run : m_runs)
                if (q >= run.first && q < run.first + run.count && run.texture && !run.texture->getFilePath().empty())
                    mismatch.node += " drawing " + run.texture->getFilePath();
            break;
        }
        m_mismatch = std::move(mismatch);
        break;
    }
}

std::optional<DamageMismatch> GLES2Renderer::takeDamageMismatch()
{
    std::optional<DamageMismatch> mismatch = std::move(m_mismatch);
    // Moving from an optional leaves it holding a moved-from value, so it is emptied explicitly
    // and a second call returns nothing.
    m_mismatch.reset();
    return mismatch;
}

// Sends what belongs to the old view, then starts a new account of what is drawn. While the stack
// is not empty, drawQuads and clear act directly even during a recording, because only the window
// is tracked.
void GLES2Renderer::pushView(const RenderView& view)
{
    flush();
    m_viewStack.push_back(m_view);
    m_drawnStack.push_back(m_drawn);
    m_drawn = Drawn{};
    m_view = view;
    applyView();
}

void GLES2Renderer::popView()
{
    // Must come before m_view is restored, or the inner view's last quads would land in the outer
    // framebuffer. It also runs when there is nothing to pop.
    flush();
    if (m_viewStack.empty()) return;
    m_view = m_viewStack.back();
    m_viewStack.pop_back();
    if (!m_drawnStack.empty()) {
        m_drawn = m_drawnStack.back();
        m_drawnStack.pop_back();
    }
    applyView();
}

void GLES2Renderer::applyView()
{
    // Other code (texture uploads, the scene runner's GL defaults, a host) may have changed GL state
    // since the last view: trust the cache only within one.
    forgetStateCache();
    glBindFramebuffer(GL_FRAMEBUFFER, m_view.framebuffer);
    glViewport(m_view.x, m_view.y, m_view.width, m_view.height);
    // A new serial makes the projection in each program stale; the next draw with that program
    // sets it again.
    ++m_viewSerial;
    if (m_capture) {
        FrameCapture::Step step;
        step.kind = FrameCapture::Step::Kind::View;
        step.view = m_view;
        m_capture->steps.push_back(std::move(step));
    }
}

void GLES2Renderer::clear(const RgbaF& c)
{
    if (m_recording && m_viewStack.empty()) {
        // Clearing the window drops what the frame drew on it so far.
        m_runs.clear();
        m_frameQuads.clear();
        m_frameBoxes.clear();
        m_frameNodes.clear();
        m_frameClear = c;
        return;
    }
    // Waiting quads were drawn before the clear, so they must reach GL before it; flushed later
    // they would appear on top.
    flush();
    m_drawn.any = m_drawn.all = true;
    // Scissor and masks are never changed by the renderer: the clear covers the framebuffer.
    clearFramebuffer(c);
}

// Grows one world-space rectangle round everything drawn in this view. After a clear `all` is set
// and there is nothing left to add.
void GLES2Renderer::noteDrawn(const Quad* quads, size_t count)
{
    if (m_drawn.all) return;
    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        const float minX = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), maxX = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
        const float minY = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}), maxY = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
        if (!m_drawn.any) {
            m_drawn = Drawn{true, false, minX, minY, maxX, maxY};
            continue;
        }
        m_drawn.x0 = std::min(m_drawn.x0, minX);
        m_drawn.y0 = std::min(m_drawn.y0, minY);
        m_drawn.x1 = std::max(m_drawn.x1, maxX);
        m_drawn.y1 = std::max(m_drawn.y1, maxY);
    }
}

// Gives the changed part as fractions of the view, and leaves `changed` untouched when it returns
// false. With a world 200 wide on 100 pixels, drawing from 50 to 100 gains 2 units each side and
// becomes 0.24 to 0.51.
bool GLES2Renderer::drawnInView(Rect* changed) const
{
    if (!m_drawn.any) return false;
    const Rect& w = m_view.world;
    // After a clear, or in a view too empty to divide by, the whole view is reported.
    if (m_drawn.all || !(w.size.width > 0) || !(w.size.height > 0) || m_view.width <= 0 || m_view.height <= 0) {
        *changed = Rect(0, 0, 1, 1);
        return true;
    }
    // A pixel of margin for rasterisation, clipped to the view.
    const float px = w.size.width / float(m_view.width), py = w.size.height / float(m_view.height);
    const float x0 = std::clamp((m_drawn.x0 - px - w.origin.x) / w.size.width, 0.0f, 1.0f);
    const float y0 = std::clamp((m_drawn.y0 - py - w.origin.y) / w.size.height, 0.0f, 1.0f);
    const float x1 = std::clamp((m_drawn.x1 + px - w.origin.x) / w.size.width, 0.0f, 1.0f);
    const float y1 = std::clamp((m_drawn.y1 + py - w.origin.y) / w.size.height, 0.0f, 1.0f);
    if (!(x1 > x0) || !(y1 > y0)) return false; // wholly outside: nothing of the view changed
    *changed = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

// Finds which window pixels of a quad show a changed part of its texture, so that a small change
// does not repaint the whole quad.
PixelRect GLES2Renderer::mappedChange(const Quad& q, const Rect& uv, const Texture& texture) const
{
    const PixelRect whole = pixelBox(q);
    // The quad's texture coordinates → world: an affine map fixed by three corners.
    const double du1 = double(q.br.u) - q.bl.u, dv1 = double(q.br.v) - q.bl.v;
    const double du2 = double(q.tl.u) - q.bl.u, dv2 = double(q.tl.v) - q.bl.v;
    const double det = du1 * dv2 - dv1 * du2;
    // Texture coordinates that span no area cannot be turned back into positions, so the whole
    // quad is taken as changed.
    if (std::fabs(det) < 1e-12) return whole;
    const double ex = double(q.br.x) - q.bl.x, ey = double(q.br.y) - q.bl.y;
    const double fx = double(q.tl.x) - q.bl.x, fy = double(q.tl.y) - q.bl.y;
    // (ax, ay) is the step in the world for one unit of u, and (bx, by) for one of v. A quad from
    // x = 0 to 100 showing u from 0 to 1 has ax = 100 and bx = 0, so a change from u = 0.25 to 0.5
    // lands on 25 to 50.
    const double ax = (dv2 * ex - dv1 * fx) / det, ay = (dv2 * ey - dv1 * fy) / det;
    const double bx = (du1 * fx - du2 * ex) / det, by = (du1 * fy - du2 * ey) / det;
    // A texel of margin: linear filtering reads the neighbours of what changed.
    const double mu = texture.getPixelsWide() > 0 ? 1.0 / texture.getPixelsWide() : 0;
    const double mv = texture.getPixelsHigh() > 0 ? 1.0 / texture.getPixelsHigh() : 0;
    const double u0 = uv.getMinX() - mu, u1 = uv.getMaxX() + mu, v0 = uv.getMinY() - mv, v1 = uv.getMaxY() + mv;
    Quad corners = q;
    Vertex* v[4] = {&corners.bl, &corners.br, &corners.tl, &corners.tr};
    const double us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        const double du = us[i] - q.bl.u, dv = vs[i] - q.bl.v;
        v[i]->x = float(q.bl.x + du * ax + dv * bx);
        v[i]->y = float(q.bl.y + du * ay + dv * by);
    }
    const PixelRect part = pixelBox(corners);
    // The quad may show only part of its texture, so the mapped change can reach past its edges;
    // it is cut back to the quad's own box.
    return {std::max(part.x0, whole.x0), std::max(part.y0, whole.y0), std::min(part.x1, whole.x1), std::min(part.y1, whole.y1)};
}

void GLES2Renderer::countFill(const Quad* quads, size_t count, BlendFunc blend)
{
    countFill(quads, count, blend, m_view.world);
}

void GLES2Renderer::countFill(const Quad* quads, size_t count, BlendFunc blend, const Rect& clip)
{
    const Rect& world = m_view.world;
    if (world.size.width <= 0 || world.size.height <= 0) return;
    // World area to pixels: at 2 pixels a unit both ways, one square unit is 4 pixels.
    const double pixelsPerUnit2 = double(m_view.width) / world.size.width * (double(m_view.height) / world.size.height);
    double pixels = 0;
    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        // A quad is a parallelogram: |(br − bl) × (tl − bl)|, scaled by the part of its bounding
        // box inside the view (what lies outside is clipped, not filled).
        const double area = std::fabs(double(q.br.x - q.bl.x) * (q.tl.y - q.bl.y) - double(q.br.y - q.bl.y) * (q.tl.x - q.bl.x));
        const float minX = std::min({q.bl.x, q.br.x, q.tl.x, q.tr.x}), maxX = std::max({q.bl.x, q.br.x, q.tl.x, q.tr.x});
        const float minY = std::min({q.bl.y, q.br.y, q.tl.y, q.tr.y}), maxY = std::max({q.bl.y, q.br.y, q.tl.y, q.tr.y});
        const double box = double(maxX - minX) * (maxY - minY);
        // Skips quads without area, which would divide by zero below.
        if (box <= 0) continue;
        const double inX = std::max(0.0f, std::min(maxX, clip.getMaxX()) - std::max(minX, clip.getMinX()));
        const double inY = std::max(0.0f, std::min(maxY, clip.getMaxY()) - std::max(minY, clip.getMinY()));
        // A 10 × 10 quad with half its box inside counts 100 × 0.5 = 50 square units. For a
        // rotated quad this is an estimate, and overlapping quads each add their own area.
        pixels += area * (inX * inY / box);
    }
    (blend == BlendFunc::kDisable ? m_stats.opaquePixels : m_stats.blendedPixels) += pixels * pixelsPerUnit2;
}

// The entry point for all quads: recorded when they go to a tracked window, otherwise copied into
// the current batch. The caller's array is not needed after the call.
void GLES2Renderer::drawQuads(Texture* texture, const Quad* quads, size_t count, BlendFunc blend)
{
    if (count == 0) return;
    if (m_recording && m_viewStack.empty()) {
        recordQuads(texture, quads, count, blend);
        return;
    }
    noteDrawn(quads, count);
    if (m_countFill) countFill(quads, count, blend);
    const Program program = texture ? kTextured : kColored;
    // A batch is one draw call with one texture, blend and program, so a change in any of them
    // sends the waiting quads first, which also keeps the paint order.
    if (!m_vertices.empty() &&
        (m_batchTexture.get() != texture || m_batchBlend != blend || m_batchProgram != program))
        flush();
    if (m_vertices.empty()) {
        m_batchTexture.reset(texture);
        m_batchBlend = blend;
        m_batchProgram = program;
    }
    while (count > 0) {
        // With room for 10 and 25 quads to add, 10 are copied, the batch is flushed and the rest
        // follow. A full batch gives room 0: that pass copies nothing, flushes and goes on.
        const size_t room = kMaxQuadsPerBatch - m_vertices.size() / 4;
        const size_t n = count < room ? count : room;
        const Vertex* first = &quads->bl;
        m_vertices.insert(m_vertices.end(), first, first + n * 4);
        quads += n;
        count -= n;
        if (count > 0) {
            flush();
            // flush lets go of the batch texture, so the state is set again for the remaining
            // quads.
            m_batchTexture.reset(texture);
            m_batchBlend = blend;
            m_batchProgram = program;
        }
    }
}

void GLES2Renderer::drawSolidRect(const AffineTransform& t, const Rect& rect, Rgba c, BlendFunc blend)
{
    Quad quad{};
    const Vec2 corners[4] = {t.apply(Vec2(rect.getMinX(), rect.getMinY())), t.apply(Vec2(rect.getMaxX(), rect.getMinY())),
                             t.apply(Vec2(rect.getMinX(), rect.getMaxY())), t.apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    Vertex* v[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    // The colour goes in as given, so for a premultiplied blend the caller passes it
    // premultiplied. The texture coordinates stay 0, as the coloured program does not sample.
    for (int i = 0; i < 4; ++i) *v[i] = Vertex{corners[i].x, corners[i].y, c.r, c.g, c.b, c.a, 0, 0};
    // An opaque fill over anything is the same with blending off.
    if (c.a == 255 && blend == BlendFunc::kPremultiplied) blend = BlendFunc::kDisable;
    drawQuads(nullptr, &quad, 1, blend);
}

// Sends the waiting batch as one draw and empties it. It has to run before anything that changes
// the view or must appear after those quads.
void GLES2Renderer::flush()
{
    if (m_vertices.empty()) return;
    const Program program = m_batchProgram;
    // A program that failed to build draws nothing; the batch is still emptied so that it does not
    // fill up.
    if (!m_programs[program]) {
        m_vertices.clear();
        m_batchTexture.reset();
        return;
    }
    if (m_projectionSerial[program] != m_viewSerial) {
        useProgram(program);
        setProjection(program, m_view.world);
        m_projectionSerial[program] = m_viewSerial;
    }
    // The GL name is asked for now and not when the quads were added, so the draw uses the name
    // the texture has at this moment.
    const unsigned texture = m_batchTexture ? m_batchTexture->getName() : 0;
    drawVertices(program, texture, m_batchBlend, m_vertices.data(), m_vertices.size());
    if (m_capture) {
        FrameCapture::Step step;
        step.kind = FrameCapture::Step::Kind::Draw;
        step.texture = texture;
        step.textured = program == kTextured;
        step.blend = m_batchBlend;
        step.vertices = m_vertices;
        m_capture->steps.push_back(std::move(step));
    }
    ++m_stats.drawCalls;
    m_stats.quads += m_vertices.size() / 4;
    m_vertices.clear();
    m_batchTexture.reset();
}

// Writes to the program in use, so useProgram must come first.
void GLES2Renderer::setProjection(Program program, const Rect& w)
{
    // World rectangle → clip space [-1, 1].
    const float sx = w.size.width != 0 ? 2.0f / w.size.width : 0;
    const float sy = w.size.height != 0 ? 2.0f / w.size.height : 0;
    // For a world starting at -50 and 400 wide, the scale is 0.005 and the offset -0.75: x = -50
    // lands on -1 and x = 350 on 1.
    glUniform4f(m_projectionLocation[program], sx, sy, -1.0f - w.origin.x * sx, -1.0f - w.origin.y * sy);
}

// Issues one draw for `count` vertices, four to a quad in the order bl, br, tl, tr. The count may
// not exceed kMaxQuadsPerBatch × 4, which is as far as the index buffer reaches.
void GLES2Renderer::drawVertices(Program program, unsigned texture, BlendFunc blend, const Vertex* vertices, size_t count)
{
    useProgram(program);
    if (program == kTextured) bindTexture(texture);
    setBlend(blend);

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Vertex)), vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // A few calls per batch; keeps drawing right whatever else bound buffers or attributes.
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    // GL_TRUE scales the colour bytes from 0-255 to 0-1 before the shader sees them.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Six indices for every four vertices: 8 vertices give 12. The null pointer means the start of
    // the bound index buffer.
    glDrawElements(GL_TRIANGLES, GLsizei(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
}

// Runs captured steps again straight through GL, without touching the frame's counters. Texture
// and framebuffer names are used as captured, so those objects must still exist.
void GLES2Renderer::replay(const FrameCapture& capture)
{
    flush();
    for (const FrameCapture::Step& step : capture.steps) {
        switch (step.kind) {
        case FrameCapture::Step::Kind::View:
            glBindFramebuffer(GL_FRAMEBUFFER, step.view.framebuffer);
            glViewport(step.view.x, step.view.y, step.view.width, step.view.height);
            // The captured view is not m_view, so the projection is set in both programs at once
            // and not left to the serial check in flush.
            for (int p = 0; p < kProgramCount; ++p) {
                if (!m_programs[p]) continue;
                useProgram(Program(p));
                setProjection(Program(p), step.view.world);
            }
            break;
        case FrameCapture::Step::Kind::Clear:
            glClearColor(step.color.r, step.color.g, step.color.b, step.color.a);
            glClear(GL_COLOR_BUFFER_BIT);
            break;
        case FrameCapture::Step::Kind::Draw: {
            const Program program = step.textured ? kTextured : kColored;
            if (m_programs[program]) drawVertices(program, step.texture, step.blend, step.vertices.data(), step.vertices.size());
            break;
        }
        case FrameCapture::Step::Kind::Scissor:
            // setScissor fills in a width only when it turns the test on, so a step without one
            // turns it off.
            if (step.view.width > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(step.view.x, step.view.y, step.view.width, step.view.height);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            break;
        }
    }
    // What the renderer believed about GL state is stale now; so are the projections it set.
    forgetStateCache();
    ++m_viewSerial;
    // Binds the framebuffer and viewport of the current view again, as the last replayed step may
    // have left others.
    applyView();
}

void GLES2Renderer::useProgram(Program program)
{
    if (m_currentProgram == program) return;
    glUseProgram(m_programs[program]);
    m_currentProgram = program;
}

void GLES2Renderer::bindTexture(unsigned name)
{
    // Not cached: textures bind themselves while they upload.
    glBindTexture(GL_TEXTURE_2D, name);
}

void GLES2Renderer::setBlend(BlendFunc blend)
{
    const bool enable = !(blend == BlendFunc::kDisable);
    // m_blendEnabled is -1 after forgetStateCache, which equals neither 0 nor 1, so the first call
    // always reaches GL.
    if (m_blendEnabled != int(enable)) {
        if (enable) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        m_blendEnabled = enable;
    }
    // GL keeps the blend function while blending is off, so m_blend stays valid across opaque
    // draws and need not be set again after them.
    if (enable && !(m_blend == blend)) {
        glBlendFunc(blend.src, blend.dst);
        m_blend = blend;
    }
}

} // namespace engine
