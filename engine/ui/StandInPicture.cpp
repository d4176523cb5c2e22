// Plain button faces drawn at run time in place of pictures that cannot be loaded.
#include "engine/ui/StandInPicture.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <fstream>

namespace engine {
namespace {

// The size the file's header claims, when it can be read and is a picture's.
bool sizeFromHeader(const std::string& file, int* width, int* height)
{
    const std::string path = FilePaths::instance()->fullPathForFilename(file);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    uint8_t header[Image::kPNGHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return Image::checkPNGHeader(header, size_t(in.gcount()), width, height).empty();
}

} // namespace

Sprite* makeStandInPicture(const std::string& file, bool pressed)
{
    const std::string key = std::string("stand-in/") + (pressed ? "pressed/" : "") + file;
    TextureCache* cache = TextureCache::instance();
    Texture* texture = cache->getTextureForKey(key);
    if (!texture) {
        int width = kStandInPixels, height = kStandInPixels;
        sizeFromHeader(file, &width, &height);
        Image* image = make<Image>(width, height);
        if (!image) return nullptr;
        const int edge = std::max(2, std::min(width, height) / 16);
        const Rgba face = pressed ? Rgba {150, 150, 160, 255} : Rgba {215, 215, 225, 255};
        const Rgba rim {70, 70, 90, 255};
        uint8_t* pixels = image->getData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool onEdge = x < edge || y < edge || x >= width - edge || y >= height - edge;
                const Rgba c = onEdge ? rim : face;
                uint8_t* p = pixels + (size_t(y) * width + x) * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        log("stand-in: %s drawn plain, %d x %d", file.c_str(), width, height);
        // Pictures from files and from images share their pixels per unit: the size is the file's.
        texture = cache->addImage(image, key);
        if (!texture) return nullptr;
    }
    return make<Sprite>(texture);
}

} // namespace engine
