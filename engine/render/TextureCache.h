// Textures shared by file: one texture per full path (resolved through the file utilities, in the
// picture set the screen's density picks: engine/render/PictureSets.h).
// The cache holds one reference to each texture it has.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class Image;
class Texture;

class TextureCache {
public:
    static TextureCache* instance();
    // Drops every texture and the cache itself (tests, shutdown).
    static void destroyInstance();

    // The texture of a picture file (a name resolved through the search paths, or a full path).
    // Loads it on first use. Owned by the cache; null (and a log line) when the
    // file is missing or not a readable PNG.
    Texture* addImage(const std::string& fileName);
    // A texture made from `image` under `key` (any string); the existing one if the key is known.
    Texture* addImage(Image* image, const std::string& key);
    // The cached texture of a file name or key, or null. Does not load.
    Texture* getTextureForKey(const std::string& fileName) const;
    // The key `texture` is cached under (a full path for files), or "" when it is not cached.
    // Resolves no file name, so it never counts a file as missing.
    std::string getKeyForTexture(const Texture* texture) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& fileName);
    // Releases every texture nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // After a new GL context: every cached texture reloads its pixels.
    void reloadAllTextures();

    size_t getTextureCount() const { return m_textures.size(); }

    // --- loading ahead ---
    // On: addImage hands out a texture that knows its size and decodes on a worker
    // (Texture::createLoadingFile); off (the default): addImage decodes and uploads at once.
    // A build without threads (the browser's, unless built with pthreads) always loads at once.
    void setLoadsAhead(bool on);
    bool loadsAhead() const { return m_loadsAhead; }
    // Uploads decoded pictures (in key order) until about `bytes` of pixels went up (one row at
    // the least when any is ready), a large picture in slices of rows over several calls; never
    // waits for a decoding. A host calls it once a frame, so that a scene's pictures go up while
    // its transition runs and no frame carries more than its share. Returns the bytes uploaded.
    size_t uploadDecoded(size_t bytes = kUploadSliceBytes);
    // Finishes every picture still loading ahead: waits for its decoding and uploads it. For a
    // check that counts objects, which a decode still in flight would change from run to run.
    void finishLoading();
    // A frame's share: a 2x background and a half, or 40 % of a 4x one (uploading costs about
    // 1 ms a MB on a loaded machine's software GL).
    static constexpr size_t kUploadSliceBytes = size_t(4) << 20;

private:
    TextureCache() = default;
    ~TextureCache();
    std::string keyFor(const std::string& fileName) const;

    std::map<std::string, Texture*> m_textures;   // strong
    bool m_loadsAhead = false;
};

} // namespace engine
