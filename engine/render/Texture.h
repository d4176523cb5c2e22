// A GL texture with its size in pixels and in design units, able to fill itself again after the
// GL context is lost.
//
// Files are drawn at 2 pixels per design unit (content size = pixel size ÷ 2), those of the 4x
// picture set at 4 (the texture cache says which, engine/render/PictureSets.h); render textures and
// other pictures made at run time say their own factor (render textures use 1).
// Pixels are premultiplied by alpha. Row 0 of an image upload is the top (v = 0); a texture that a
// framebuffer drew into has row 0 at the bottom, which isFlippedY() reports.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DecodedPicture;
class Image;
class TextureCoverage;

// Pixels per design unit of pictures loaded from files of the 2x set.
constexpr float kFilePixelsPerUnit = 2.0f;

class Texture : public Ref {
public:
    Texture();

    enum class PixelFormat { RGBA8888, RGB888 };

    // Loads a PNG ahead: the size comes from the file's header at once, the pixels are decoded
    // on a worker (PictureLoader) and uploaded when finishLoading() runs, at the latest when
    // anything asks for the GL name, the opacity or the coverage (drawing does):
    // `make<Texture>(path, Texture::DecodeOnWorker{})`. Refuses a header that
    // is not a PNG's. A file that breaks after a sound header leaves the texture transparent,
    // logged.
    struct DecodeOnWorker {};
    bool init(const std::string& fullPath, DecodeOnWorker, float pixelsPerUnit = kFilePixelsPerUnit);

    ~Texture() override;

    // Keeps no copy of the pixels: reload() runs the reloader (if any) or leaves the texture empty.
    // Uploads `image` (premultiplied if it is not already); refuses a null image or a GL failure.
    bool init(const Image& image, float pixelsPerUnit = kFilePixelsPerUnit);
    bool init(Image* image, float pixelsPerUnit = kFilePixelsPerUnit) { return image && init(*image, pixelsPerUnit); }
    // Loads a PNG at an absolute path (the texture cache resolves names first) and reloads from the
    // same file after a context loss; refuses (with a log line) a bad file. `pixelsPerUnit`: the
    // density of the picture set the file belongs to.
    bool init(const std::string& fullPath, float pixelsPerUnit = kFilePixelsPerUnit);
    // Texture of uninitialised (transparent on most drivers) pixels, e.g. a render target.
    bool init(int pixelsWide, int pixelsHigh, PixelFormat format, float pixelsPerUnit = 1.0f);
    // Replaces the pixels with `image` (same size or not); keeps the pixels-per-unit factor.
    bool updateWithImage(const Image& image);

    // GL texture name (0 when there is none, e.g. after the context was lost and before reload).
    unsigned getName() const
    {
        if (m_loading) const_cast<Texture*>(this)->finishLoading();
        return m_name;
    }
    // Whether the pixels of a texture decoded on a worker are still to come.
    bool isLoading() const { return m_loading != nullptr; }
    // Whether they are decoded and only wait for their upload (never blocks).
    bool isDecoded() const;
    // Waits for the decoding if need be and uploads the pixels; false when the file failed.
    bool finishLoading();
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    Size getContentSizeInPixels() const { return Size(float(m_pixelsWide), float(m_pixelsHigh)); }
    // Design units: pixels ÷ pixelsPerUnit.
    Size getContentSize() const;
    float getPixelsPerUnit() const { return m_pixelsPerUnit; }
    PixelFormat getPixelFormat() const { return m_format; }
    // No pixel with alpha < 255 (such pictures may be drawn with blending off).
    bool isOpaque() const
    {
        if (m_loading) const_cast<Texture*>(this)->finishLoading();
        return m_opaque;
    }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool isFlippedY() const { return m_flippedY; }
    void setFlippedY(bool flipped) { m_flippedY = flipped; }
    // The file it was loaded from, empty for run-time pictures.
    const std::string& getFilePath() const { return m_filePath; }
    // Where a large picture loaded from a file shows anything (sprites draw only that); null for
    // pictures drawn whole: small, opaque or nearly full ones, and every run-time picture, whose
    // pixels may change on the GPU. A new upload makes a new one (or none).
    const std::shared_ptr<const TextureCoverage>& getCoverage() const
    {
        if (m_loading) const_cast<Texture*>(this)->finishLoading();
        return m_coverage;
    }

    // Changes whenever what the texture shows may have changed (an upload, a filter change, a
    // render texture drawn into): a number never given to another texture or content, so a frame
    // that samples the same version samples the same pixels.
    uint64_t getContentVersion() const { return m_contentVersion; }
    // `changed`: the part that changed, in texture coordinates (u, v in [0, 1], v = 0 the first
    // row GL holds); null: all of it.
    void markContentChanged(const Rect* changed = nullptr);
    // What changed since `version` (one this texture had), in texture coordinates, a rectangle a
    // change: empty when nothing did; all of [0, 1] × [0, 1] when the changes are not all
    // remembered.
    std::vector<Rect> changedSince(uint64_t version) const;
    // A number for this texture alone, never given to another (GL names are reused).
    uint64_t getSerial() const { return m_serial; }

    // Linear (default) or nearest filtering.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    // --- context loss ---
    // Called by reload() for textures that are not loaded from a file: it must fill the texture
    // again (typically through updateWithImage or init). Run-time pictures (labels, render
    // textures) set one; it is stored with the texture and called with it.
    using Reloader = std::function<bool(Texture&)>;
    void setReloader(Reloader reloader) { m_reloader = std::move(reloader); }
    // After a new context is current: forgets the old (dead) GL name, makes a new one and fills it
    // from the file or the reloader (a texture with neither comes back transparent). Does nothing
    // for a texture already made in the current context. False if the file or reloader failed.
    bool reload();
    // Every live texture, in creation order (recovery reloads them all). Valid until the next
    // texture is created or destroyed.
    static void forEachLiveTexture(const std::function<void(Texture&)>& fn);
    // Bytes of GL texture storage that live textures hold (pixels × bytes per pixel).
    static size_t liveTextureBytes();

private:
    // `withCoverage`: the pixels come from the file, and its coverage is worked out from them.
    bool upload(const Image& image, bool withCoverage = false);
    void applyFilter();
    void forgetName();

    unsigned m_name = 0;
    unsigned m_generation = 0;   // GL context generation the name belongs to
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    float m_pixelsPerUnit = kFilePixelsPerUnit;
    PixelFormat m_format = PixelFormat::RGBA8888;
    bool m_opaque = false;
    bool m_flippedY = false;
    bool m_antiAlias = true;
    std::string m_filePath;
    std::shared_ptr<const TextureCoverage> m_coverage;
    Reloader m_reloader;
    uint64_t m_contentVersion = 0;
    uint64_t m_serial = 0;
    // The last changes: the version each one made and what it covered; the one before the first
    // is m_changesFrom (older versions changed everything, as far as anyone knows).
    struct Change {
        uint64_t version;
        Rect region;
    };
    static constexpr size_t kChangesKept = 16;
    std::vector<Change> m_changes;
    uint64_t m_changesFrom = 0;
    std::shared_ptr<DecodedPicture> m_loading; // createLoadingFile's pixels, until they are uploaded
};

} // namespace engine
