#include "engine/render/gles2/GLES2Renderer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/GLContext.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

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
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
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

void GLES2Renderer::createGLObjects()
{
    m_generation = glContextGeneration();
    const char* fragments[kProgramCount] = {kTexturedFragmentShader, kColoredFragmentShader};
    for (int i = 0; i < kProgramCount; ++i) {
        m_programs[i] = link(fragments[i]);
        m_projectionLocation[i] = m_programs[i] ? glGetUniformLocation(m_programs[i], "u_projection") : -1;
        m_projectionSerial[i] = 0;
        if (m_programs[i] && i == kTextured) {
            glUseProgram(m_programs[i]);
            glUniform1i(glGetUniformLocation(m_programs[i], "u_texture"), 0);
        }
    }
    // Two triangles per quad over bl, br, tl, tr.
    std::vector<GLushort> indices(kMaxQuadsPerBatch * 6);
    for (size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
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

void GLES2Renderer::contextRecreated()
{
    m_vertices.clear();
    m_batchTexture.reset();
    for (GLuint& program : m_programs) program = 0;
    m_vertexBuffer = m_indexBuffer = 0;
    createGLObjects();
    applyView();
}

RenderView GLES2Renderer::windowView()
{
    RenderView view;
    const GLContext* context = GLContext::getCurrent();
    const Director* director = Director::getInstance();
    Size pixels = context ? context->getFramebufferSize() : director->getFrameSize();
    view.framebuffer = context ? context->getWindowFramebuffer() : 0;
    view.width = int(pixels.width);
    view.height = int(pixels.height);
    float sx = director->getScaleX(), sy = director->getScaleY();
    if (!(sx > 0)) sx = 1;
    if (!(sy > 0)) sy = 1;
    const Vec2 origin = director->getViewportOrigin();
    view.world = Rect(-origin.x / sx, -origin.y / sy, pixels.width / sx, pixels.height / sy);
    return view;
}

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
    flush();
    m_stats = FrameStats{};
    m_viewStack.clear();
    m_view = windowView();
    applyView();
    clear(RgbaF(m_clearColor.r * m_clearColor.a, m_clearColor.g * m_clearColor.a, m_clearColor.b * m_clearColor.a,
                  m_clearColor.a));
}

void GLES2Renderer::pushView(const RenderView& view)
{
    flush();
    m_viewStack.push_back(m_view);
    m_view = view;
    applyView();
}

void GLES2Renderer::popView()
{
    flush();
    if (m_viewStack.empty()) return;
    m_view = m_viewStack.back();
    m_viewStack.pop_back();
    applyView();
}

void GLES2Renderer::applyView()
{
    // Other code (texture uploads, the director's GL defaults, a host) may have changed GL state
    // since the last view: trust the cache only within one.
    forgetStateCache();
    glBindFramebuffer(GL_FRAMEBUFFER, m_view.framebuffer);
    glViewport(m_view.x, m_view.y, m_view.width, m_view.height);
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
    flush();
    // Scissor and masks are never changed by the renderer: the clear covers the framebuffer.
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_capture) {
        FrameCapture::Step step;
        step.kind = FrameCapture::Step::Kind::Clear;
        step.color = c;
        m_capture->steps.push_back(std::move(step));
    }
}

void GLES2Renderer::countFill(const Quad* quads, size_t count, BlendFunc blend)
{
    const Rect& world = m_view.world;
    if (world.size.width <= 0 || world.size.height <= 0) return;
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
        if (box <= 0) continue;
        const double inX = std::max(0.0f, std::min(maxX, world.getMaxX()) - std::max(minX, world.getMinX()));
        const double inY = std::max(0.0f, std::min(maxY, world.getMaxY()) - std::max(minY, world.getMinY()));
        pixels += area * (inX * inY / box);
    }
    (blend == BlendFunc::kDisable ? m_stats.opaquePixels : m_stats.blendedPixels) += pixels * pixelsPerUnit2;
}

void GLES2Renderer::drawQuads(Texture* texture, const Quad* quads, size_t count, BlendFunc blend)
{
    if (count == 0) return;
    if (m_countFill) countFill(quads, count, blend);
    const Program program = texture ? kTextured : kColored;
    if (!m_vertices.empty() &&
        (m_batchTexture.get() != texture || m_batchBlend != blend || m_batchProgram != program))
        flush();
    if (m_vertices.empty()) {
        m_batchTexture.reset(texture);
        m_batchBlend = blend;
        m_batchProgram = program;
    }
    while (count > 0) {
        const size_t room = kMaxQuadsPerBatch - m_vertices.size() / 4;
        const size_t n = count < room ? count : room;
        const Vertex* first = &quads->bl;
        m_vertices.insert(m_vertices.end(), first, first + n * 4);
        quads += n;
        count -= n;
        if (count > 0) {
            flush();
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
    for (int i = 0; i < 4; ++i) *v[i] = Vertex{corners[i].x, corners[i].y, c.r, c.g, c.b, c.a, 0, 0};
    // An opaque fill over anything is the same with blending off.
    if (c.a == 255 && blend == BlendFunc::kPremultiplied) blend = BlendFunc::kDisable;
    drawQuads(nullptr, &quad, 1, blend);
}

void GLES2Renderer::flush()
{
    if (m_vertices.empty()) return;
    const Program program = m_batchProgram;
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
    const unsigned texture = m_batchTexture ? m_batchTexture->getName() : 0;
    drawVertices(program, texture, m_batchBlend, m_vertices);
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

void GLES2Renderer::setProjection(Program program, const Rect& w)
{
    // World rectangle → clip space [-1, 1].
    const float sx = w.size.width != 0 ? 2.0f / w.size.width : 0;
    const float sy = w.size.height != 0 ? 2.0f / w.size.height : 0;
    glUniform4f(m_projectionLocation[program], sx, sy, -1.0f - w.origin.x * sx, -1.0f - w.origin.y * sy);
}

void GLES2Renderer::drawVertices(Program program, unsigned texture, BlendFunc blend, const std::vector<Vertex>& vertices)
{
    useProgram(program);
    if (program == kTextured) bindTexture(texture);
    setBlend(blend);

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // A few calls per batch; keeps drawing right whatever else bound buffers or attributes.
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glDrawElements(GL_TRIANGLES, GLsizei(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
}

void GLES2Renderer::replay(const FrameCapture& capture)
{
    flush();
    for (const FrameCapture::Step& step : capture.steps) {
        switch (step.kind) {
        case FrameCapture::Step::Kind::View:
            glBindFramebuffer(GL_FRAMEBUFFER, step.view.framebuffer);
            glViewport(step.view.x, step.view.y, step.view.width, step.view.height);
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
            if (m_programs[program]) drawVertices(program, step.texture, step.blend, step.vertices);
            break;
        }
        }
    }
    // What the renderer believed about GL state is stale now; so are the projections it set.
    forgetStateCache();
    ++m_viewSerial;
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
    if (m_blendEnabled != int(enable)) {
        if (enable) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        m_blendEnabled = enable;
    }
    if (enable && !(m_blend == blend)) {
        glBlendFunc(blend.src, blend.dst);
        m_blend = blend;
    }
}

} // namespace engine
