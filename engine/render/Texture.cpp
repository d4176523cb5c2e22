/*
 * Creates, fills and refills a GL texture. Pictures decoded on a worker go through uploadRows,
 * whole or in slices, and end in finishSlices; other pictures go through upload. Both paths reach
 * applyFilter, which gives the content a new version number. The GL name is kept together with the
 * context generation it was made in, and comparing that with the current generation tells whether
 * the name is still usable. A static list of living textures lets recovery walk them and lets
 * their memory be added up. Uploads, filter changes and deletion need a current context.
 */
#include "engine/render/Texture.h"

#include "engine/platform/FilePaths.h"
#include "engine/render/PictureLoader.h"

#include "engine/base/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCoverage.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<Texture*>& liveTextures()
{
    static std::vector<Texture*> textures;
    return textures;
}
} // namespace

Texture::Texture()
{
    liveTextures().push_back(this);
    markContentChanged();
}

// Serials and versions come from one counter, so no two textures share a number: the first texture
// gets serial 1 and version 2, one made right after it 3 and 4.
void Texture::markContentChanged(const Rect* changed)
{
    static uint64_t versions = 0;
    if (!m_serial) m_serial = ++versions;
    const uint64_t before = m_contentVersion;
    m_contentVersion = ++versions;
    if (!changed) {
        // Everything changed: what came before needs no remembering.
        m_changes.clear();
        m_changesFrom = m_contentVersion;
        return;
    }
    if (m_changes.empty() && m_changesFrom != before) m_changesFrom = before;
    m_changes.push_back({m_contentVersion, *changed});
    // When a seventeenth change arrives the oldest is dropped and its version becomes the earliest
    // that can be answered. With changes 10 to 26, number 10 goes: changedSince(10) still lists
    // sixteen rectangles, while changedSince(9) reports the whole texture.
    if (m_changes.size() > kChangesKept) {
        m_changesFrom = m_changes.front().version;
        m_changes.erase(m_changes.begin());
    }
}

std::vector<Rect> Texture::changedSince(uint64_t version) const
{
    if (version == m_contentVersion) return {};
    if (version < m_changesFrom || version > m_contentVersion) return {Rect(0, 0, 1, 1)};
    std::vector<Rect> changed;
    for (const Change& c : m_changes)
        if (c.version > version) changed.push_back(c.region);
    return changed;
}

Texture::~Texture()
{
    forgetName();
    auto& live = liveTextures();
    live.erase(std::find(live.begin(), live.end(), this));
}

// Reads just the header here and makes no GL call; the name comes with the first uploaded rows.
// The path is stored after the header is accepted, so a refused file is not recorded for reload().
bool Texture::init(const std::string& fullPath, DecodeOnWorker, float pixelsPerUnit)
{
    int width = 0, height = 0;
    if (!Image::readPNGSize(fullPath, &width, &height)) return false;
    m_filePath = fullPath;
    m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kFilePixelsPerUnit;
    m_pixelsWide = width;
    m_pixelsHigh = height;
    m_loading = PictureLoader::shared().decode(fullPath);
    return true;
}

bool Texture::isDecoded() const { return m_loading && m_loading->isDone(); }

bool Texture::finishLoading()
{
    // With nothing pending, the answer tells whether a GL name exists, not whether the file was
    // good: the transparent picture left by a failed load has a name too.
    if (!m_loading) return m_name != 0;
    // The fast path continues after the rows that uploadSlice has already sent. What it cannot
    // handle falls through to upload(), which starts over and accepts another size or straight
    // alpha.
    if (m_loading->wait() && m_loading->image().isPremultiplied() && uploadRows(m_loading->image(), m_pixelsHigh)) {
        finishSlices();
        return true;
    }
    const std::shared_ptr<DecodedPicture> picture = std::move(m_loading);
    m_loading.reset();
    m_rowsUploaded = 0;
    if (picture->wait() && upload(picture->image(), false)) {
        m_coverage = picture->takeCoverage();
        return true;
    }
    log("texture: cannot load %s", m_filePath.c_str());
    FilePaths::instance()->noteUnreadableFile(m_filePath);
    Image blank;
    blank.init(m_pixelsWide, m_pixelsHigh);
    upload(blank);
    return false;
}

size_t Texture::uploadSlice(size_t bytes)
{
    if (!m_loading || !m_loading->isDone()) return 0;
    const Image& image = m_loading->image();
    const size_t rowBytes = size_t(m_pixelsWide) * 4;
    // A picture that failed, changed size since its header, or is not premultiplied goes the
    // whole way (and its error is reported) at once.
    if (!m_loading->wait() || image.getWidth() != m_pixelsWide || image.getHeight() != m_pixelsHigh ||
        !image.isPremultiplied() || rowBytes == 0) {
        finishLoading();
        return size_t(m_pixelsWide) * size_t(m_pixelsHigh) * 4;
    }
    const int from = m_sliceGeneration == glContextGeneration() ? m_rowsUploaded : 0;
    // At least one row goes, so a small budget still makes progress. At 1024 pixels a row takes
    // 4096 bytes: a budget of 10000 sends 2 rows and returns 8192, a budget of 100 sends 1. The
    // upper bound is at least 1 because finishSlices clears m_loading after the last row.
    const int rows = int(std::clamp<size_t>(bytes / rowBytes, 1, size_t(m_pixelsHigh - from)));
    if (!uploadRows(image, from + rows)) {
        // The failed upload has set the row count back to 0, so finishLoading tries the whole
        // picture in one call before it falls back to upload().
        finishLoading();
        return size_t(m_pixelsWide) * size_t(m_pixelsHigh) * 4;
    }
    if (m_rowsUploaded == m_pixelsHigh) finishSlices();
    return size_t(rows) * rowBytes;
}

// end is exclusive. A picture 100 rows high sent with ends 40, 80 and 100 gets its storage and
// rows 0 to 39 in the first call, then rows 40 to 79, then 80 to 99.
bool Texture::uploadRows(const Image& image, int end)
{
    if (image.getWidth() != m_pixelsWide || image.getHeight() != m_pixelsHigh) return false;
    if (m_sliceGeneration != glContextGeneration()) m_rowsUploaded = 0; // the context was lost on the way
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (m_rowsUploaded == 0) {
        if (!m_name || m_generation != glContextGeneration()) {
            m_name = 0;
            glGenTextures(1, &m_name);
            m_generation = glContextGeneration();
        }
        glBindTexture(GL_TEXTURE_2D, m_name);
        // Whole at once: one pass over the pixels. In slices: storage first, empty; nothing draws
        // it before its last row (getName finishes it).
        const bool whole = end == m_pixelsHigh;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_pixelsWide, m_pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     whole ? image.getData() : nullptr);
        m_sliceGeneration = glContextGeneration();
        if (whole) m_rowsUploaded = end;
    } else {
        glBindTexture(GL_TEXTURE_2D, m_name);
    }
    if (end > m_rowsUploaded) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_rowsUploaded, m_pixelsWide, end - m_rowsUploaded, GL_RGBA,
                        GL_UNSIGNED_BYTE, image.getData() + size_t(m_rowsUploaded) * size_t(m_pixelsWide) * 4);
    }
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("texture: upload of rows %d to %d of %s failed (GL 0x%x)", m_rowsUploaded, end, m_filePath.c_str(), error);
        m_rowsUploaded = 0;
        return false;
    }
    m_rowsUploaded = end;
    return true;
}

void Texture::finishSlices()
{
    const std::shared_ptr<DecodedPicture> picture = std::move(m_loading);
    m_loading.reset();
    m_rowsUploaded = 0;
    // applyFilter sets parameters on whatever is bound, so the texture has to be bound first.
    glBindTexture(GL_TEXTURE_2D, m_name);
    applyFilter(); // the content changes here, once, when the texture is whole
    m_format = PixelFormat::RGBA8888;
    m_opaque = picture->isOpaque();
    m_coverage = picture->takeCoverage();
}

bool Texture::init(const Image& image, float pixelsPerUnit)
{
    m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    return upload(image);
}

bool Texture::init(const std::string& fullPath, float pixelsPerUnit)
{
    Image image;
    if (!image.init(fullPath, true)) return false;
    m_filePath = fullPath;
    m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : kFilePixelsPerUnit;
    return upload(image, true);
}

// Makes storage without contents. The old coverage is dropped because it described the former
// pixels, and RGB888 counts as opaque since it has no alpha.
bool Texture::init(int pixelsWide, int pixelsHigh, PixelFormat format, float pixelsPerUnit)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0) return false;
    forgetName();
    m_coverage.reset();
    m_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    m_format = format;
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_opaque = format == PixelFormat::RGB888;
    glGenTextures(1, &m_name);
    m_generation = glContextGeneration();
    glBindTexture(GL_TEXTURE_2D, m_name);
    const GLenum glFormat = format == PixelFormat::RGB888 ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat), pixelsWide, pixelsHigh, 0, glFormat, GL_UNSIGNED_BYTE, nullptr);
    applyFilter();
    return glGetError() == GL_NO_ERROR;
}

bool Texture::updateWithImage(const Image& image) { return upload(image); }

bool Texture::upload(const Image& image, bool withCoverage)
{
    m_coverage.reset();
    if (image.getWidth() <= 0 || image.getHeight() <= 0) return false;
    Image premultiplied;
    const Image* source = &image;
    if (!image.isPremultiplied()) {
        premultiplied.initWithRGBA(image.getData(), image.getWidth(), image.getHeight(), false);
        uint8_t* p = premultiplied.getData();
        for (size_t i = 0; i < premultiplied.getDataSize(); i += 4) {
            const unsigned a = p[i + 3];
            // Adding 127 rounds to nearest: 100 at alpha 129 gives 13027 / 255 = 51, where plain
            // division would give 50. Alpha 255 leaves a value unchanged and alpha 0 gives 0.
            p[i] = uint8_t((p[i] * a + 127) / 255);
            p[i + 1] = uint8_t((p[i + 1] * a + 127) / 255);
            p[i + 2] = uint8_t((p[i + 2] * a + 127) / 255);
        }
        premultiplied.setPremultiplied(true);
        source = &premultiplied;
    }
    if (!m_name || m_generation != glContextGeneration()) {
        m_name = 0;
        glGenTextures(1, &m_name);
        m_generation = glContextGeneration();
    }
    glBindTexture(GL_TEXTURE_2D, m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, source->getWidth(), source->getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 source->getData());
    applyFilter();
    m_pixelsWide = source->getWidth();
    m_pixelsHigh = source->getHeight();
    m_format = PixelFormat::RGBA8888;
    m_opaque = source->isOpaque();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("texture: upload of %d x %d failed (GL 0x%x)", m_pixelsWide, m_pixelsHigh, error);
        return false;
    }
    if (withCoverage) m_coverage = TextureCoverage::build(source->getData(), m_pixelsWide, m_pixelsHigh);
    return true;
}

void Texture::applyFilter()
{
    // Every upload and filter change comes through here.
    markContentChanged();
    const GLint filter = m_antiAlias ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Without an extension, OpenGL ES 2.0 needs clamped edges and filters without mipmaps to
    // sample textures whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Texture::setAntiAliasTexParameters()
{
    m_antiAlias = true;
    // Without a name the flag alone is stored, and the next upload applies it. m_name is read
    // directly so that a pending picture is not forced to load.
    if (!m_name) return;
    glBindTexture(GL_TEXTURE_2D, m_name);
    applyFilter();
}

void Texture::setAliasTexParameters()
{
    m_antiAlias = false;
    if (!m_name) return;
    glBindTexture(GL_TEXTURE_2D, m_name);
    applyFilter();
}

Size Texture::getContentSize() const
{
    // 512 pixels at 2 per unit give 256 units, and so do 1024 pixels at 4, so layout does not
    // depend on the picture set.
    return Size(float(m_pixelsWide) / m_pixelsPerUnit, float(m_pixelsHigh) / m_pixelsPerUnit);
}

void Texture::forgetName()
{
    // A name from an earlier context is dead; deleting it now could hit a new object of that name.
    if (m_name && m_generation == glContextGeneration()) glDeleteTextures(1, &m_name);
    m_name = 0;
}

bool Texture::reload()
{
    // A pending picture still has its pixels coming, and uploadRows starts again from row 0 when
    // the context has changed.
    if (m_loading) return finishLoading();
    if (m_name && m_generation == glContextGeneration()) return true;
    m_name = 0;   // the old context and its names are gone
    bool filled = false;
    bool failed = false;
    if (!m_filePath.empty()) {
        Image image;
        filled = image.init(m_filePath, true) && upload(image, true);
        if (!filled) log("texture: cannot reload %s", m_filePath.c_str());
        failed = !filled;
    } else if (m_reloader) {
        filled = m_reloader(*this);
        if (!filled) log("texture: reloader of a %d x %d texture failed", m_pixelsWide, m_pixelsHigh);
        failed = !filled;
    }
    if (!filled && m_pixelsWide > 0 && m_pixelsHigh > 0) {
        // Nothing to fill it from: same size, transparent pixels.
        Image blank;
        blank.init(m_pixelsWide, m_pixelsHigh);
        upload(blank);
    }
    // failed and filled differ for a texture with neither file nor reloader: it comes back
    // transparent, and that counts as success.
    return !failed;
}

size_t Texture::liveTextureBytes()
{
    size_t bytes = 0;
    for (const Texture* texture : liveTextures()) {
        // Reads m_name and not getName(), which would finish pending loads. A picture part way
        // through its slices counts in full, since its storage is allocated with the first.
        if (!texture->m_name) continue;
        const size_t perPixel = texture->m_format == PixelFormat::RGB888 ? 3 : 4;
        bytes += size_t(texture->m_pixelsWide) * size_t(texture->m_pixelsHigh) * perPixel;
    }
    return bytes;
}

void Texture::forEachLiveTexture(const std::function<void(Texture&)>& fn)
{
    // Reloaders may create or destroy textures: walk a snapshot.
    const std::vector<Texture*> snapshot = liveTextures();
    for (Texture* texture : snapshot) {
        // The list is searched again for each texture because an earlier fn may have destroyed it,
        // and calling fn on it would use a dead pointer.
        auto& live = liveTextures();
        if (std::find(live.begin(), live.end(), texture) != live.end()) fn(*texture);
    }
}

} // namespace engine
