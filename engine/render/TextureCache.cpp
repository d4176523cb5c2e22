/*
 * Keeps one texture per key in a map and hands out plain pointers to them, while the map's own
 * reference keeps each one alive. Files are keyed by their resolved full path, pictures made at
 * run time by the caller's string. The addImage methods fill the map, and the remove methods erase
 * an entry and release that reference. With loading ahead on, uploadDecoded and finishLoading walk
 * the same map to bring worker-decoded pictures to the GPU.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/Image.h"
#include "engine/render/PictureLoader.h"
#include "engine/render/PictureSets.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {
namespace {
TextureCache* g_instance = nullptr;
}

TextureCache* TextureCache::instance()
{
    if (!g_instance) g_instance = new TextureCache();
    return g_instance;
}

void TextureCache::destroyInstance()
{
    delete g_instance;
    // Cleared so that a later instance() builds a fresh cache.
    g_instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& fileName) const
{
    const std::string full = PictureSets::shared().fullPathFor(fileName);
    // An unresolved name stands as its own key, so lookups with it simply miss.
    return full.empty() ? fileName : full;
}

Texture* TextureCache::addImage(const std::string& fileName)
{
    if (fileName.empty()) return nullptr;
    float pixelsPerUnit = kFilePixelsPerUnit;
    const std::string full = PictureSets::shared().fullPathFor(fileName, &pixelsPerUnit);
    if (full.empty()) {
        log("texture cache: no file %s", fileName.c_str());
        return nullptr;
    }
    if (auto it = m_textures.find(full); it != m_textures.end()) return it->second;
    Texture* texture = m_loadsAhead ? make<Texture>(full, Texture::DecodeOnWorker{}, pixelsPerUnit)
                                    : make<Texture>(full, pixelsPerUnit);
    if (!texture) {
        log("texture cache: cannot load %s", full.c_str());
        FilePaths::instance()->noteUnreadableFile(fileName);
        return nullptr;
    }
    // This is the reference the map stands for; the remove methods give back exactly this one.
    texture->retain();
    m_textures[full] = texture;
    return texture;
}

Texture* TextureCache::addImage(Image* image, const std::string& key)
{
    // The key is looked up before the image: a known key returns its texture even when `image` is
    // null or a different picture.
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second;
    if (!image) return nullptr;
    Texture* texture = make<Texture>(image);
    if (!texture) return nullptr;
    // A picture made at run time has no file to come back from: keep it for reloads.
    RefPtr<Image> source(image);
    texture->setReloader([source](Texture& t) { return t.updateWithImage(*source); });
    texture->retain();
    m_textures[key] = texture;
    return texture;
}

void TextureCache::setLoadsAhead(bool on)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    on = false;
#endif
    m_loadsAhead = on;
}

size_t TextureCache::uploadDecoded(size_t bytes)
{
    size_t uploaded = 0;
    for (const auto& [key, texture] : m_textures) {
        // The budget is what is left of `bytes`: with 4 MB allowed and 3 MB sent for one picture,
        // the next is offered 1 MB.
        if (uploaded >= bytes) break;
        if (!texture->isDecoded()) continue;
        // A picture started in slices is finished before the next one starts, so that as few
        // pictures as can be are half up when a scene draws them.
        uploaded += texture->uploadSlice(std::max<size_t>(bytes - uploaded, 1));
        if (texture->isLoading()) break;
    }
    return uploaded;
}

void TextureCache::finishLoading()
{
    for (const auto& [key, texture] : m_textures) texture->finishLoading();
    // A worker may still hold a picture whose texture went before it was finished.
    PictureLoader::shared().waitIdle();
}

Texture* TextureCache::getTextureForKey(const std::string& fileName) const
{
    // The name is tried as given first, which finds run-time keys and full paths; only a miss pays
    // for resolving it.
    auto it = m_textures.find(fileName);
    if (it == m_textures.end()) it = m_textures.find(keyFor(fileName));
    return it != m_textures.end() ? it->second : nullptr;
}

std::string TextureCache::getKeyForTexture(const Texture* texture) const
{
    for (const auto& [key, cached] : m_textures)
        if (cached == texture) return key;
    return {};
}

void TextureCache::removeTexture(Texture* texture)
{
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            // The entry goes before the release, which may destroy the texture. A texture that is
            // not in the map is not released at all.
            m_textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& fileName)
{
    auto it = m_textures.find(fileName);
    if (it == m_textures.end()) it = m_textures.find(keyFor(fileName));
    if (it == m_textures.end()) return;
    Texture* texture = it->second;
    m_textures.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the map's own reference, so nobody else holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    // The entries move to a local map first, so the cache is already empty while the releases run.
    auto textures = std::move(m_textures);
    m_textures.clear();
    for (auto& [key, texture] : textures) texture->release();
}

void TextureCache::reloadAllTextures()
{
    for (auto& [key, texture] : m_textures) texture->reload();
}

} // namespace engine
