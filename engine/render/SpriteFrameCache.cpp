/*
 * Turns sprite atlases, property lists that cut a texture into named rectangles, into frames
 * stored by name. parseAtlas reads the XML into plain descriptions without touching a texture;
 * addSpriteFramesWithFile resolves the path, finds the texture and passes both to addFrames, which
 * checks the rectangles and stores the frames. m_frames holds the reference to a frame, while
 * m_framesByFile lists the names an atlas supplied. That second map decides whether a file is read
 * again and which names go when it is removed, so changes to one map must take account of the
 * other.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/PictureSets.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <cmath>

namespace engine {
namespace {

SpriteFrameCache* g_instance = nullptr;

bool rectAt(const PlistValue& dict, const char* key, Rect& out)
{
    const PlistValue* v = dict.find(key);
    float x, y, w, h;
    if (!v || !parsePlistRect(v->asString(), x, y, w, h)) return false;
    out = Rect(x, y, w, h);
    return true;
}

bool pointAt(const PlistValue& dict, const char* key, Vec2& out)
{
    const PlistValue* v = dict.find(key);
    float x, y;
    if (!v || !parsePlistPoint(v->asString(), x, y)) return false;
    out = Vec2(x, y);
    return true;
}

bool sizeAt(const PlistValue& dict, const char* key, Size& out)
{
    Vec2 p;
    if (!pointAt(dict, key, p)) return false;
    out = Size(p.x, p.y);
    return true;
}

bool finite(float v) { return std::isfinite(v); }

// Recognises the layout by the keys present, not by the format number in the metadata. The first
// rectangle found settles which names are read for the rest; offset and original size are optional
// and filled in afterwards.
bool readFrame(const std::string& name, const PlistValue& dict, AtlasFrame& frame)
{
    frame.name = name;
    if (dict.type != PlistValue::Type::Dict) return false;
    Rect sourceColorRect;
    const bool hasColorRect = rectAt(dict, "sourceColorRect", sourceColorRect);
    bool hasOffset = false;
    bool hasOriginal = false;
    if (rectAt(dict, "frame", frame.rect)) {
        // Formats 1–3 as most packers (ours included) write them.
        const PlistValue* rotated = dict.find("rotated");
        frame.rotated = rotated && rotated->asBool();
        hasOffset = pointAt(dict, "offset", frame.offset);
        hasOriginal = sizeAt(dict, "sourceSize", frame.originalSize);
    } else if (rectAt(dict, "textureRect", frame.rect)) {
        const PlistValue* rotated = dict.find("textureRotated");
        frame.rotated = rotated && rotated->asBool();
        hasOffset = pointAt(dict, "spriteOffset", frame.offset);
        hasOriginal = sizeAt(dict, "spriteSourceSize", frame.originalSize);
        Size spriteSize;
        // spriteSize wins over the size inside textureRect when both are given; the origin still
        // comes from textureRect.
        if (sizeAt(dict, "spriteSize", spriteSize)) frame.rect.size = spriteSize;
    } else if (dict.find("x") && dict.find("width")) {
        frame.rect = Rect(float(dict.numberAt("x")), float(dict.numberAt("y")), float(dict.numberAt("width")),
                          float(dict.numberAt("height")));
        frame.rotated = false;
        frame.offset = Vec2(float(dict.numberAt("offsetX")), float(dict.numberAt("offsetY")));
        hasOffset = true;
        // The sign is dropped, so -64 counts as 64. A zero in either leaves hasOriginal false, and
        // the size of the rectangle replaces both further down.
        frame.originalSize = Size(std::fabs(float(dict.numberAt("originalWidth"))),
                                  std::fabs(float(dict.numberAt("originalHeight"))));
        hasOriginal = frame.originalSize.width > 0 && frame.originalSize.height > 0;
    } else {
        return false;
    }
    if (!hasOriginal) frame.originalSize = frame.rect.size;
    // Needs originalSize settled first. For a 100 x 80 picture with sourceColorRect
    // {{10,20},{40,30}} the middle is (30, 35), so the offset is (30 - 50, 40 - 35) = (-20, 5).
    if (!hasOffset) {
        // Centre of the trimmed rectangle relative to the centre of the picture, y up.
        frame.offset = hasColorRect
            ? Vec2(sourceColorRect.getMidX() - frame.originalSize.width * 0.5f,
                   frame.originalSize.height * 0.5f - sourceColorRect.getMidY())
            : Vec2();
    }
    // Infinity would pass the > 0 tests below, and the offset has no range test since it may be
    // negative, so finiteness is checked first.
    const float values[] = {frame.rect.origin.x, frame.rect.origin.y, frame.rect.size.width, frame.rect.size.height,
                            frame.offset.x, frame.offset.y, frame.originalSize.width, frame.originalSize.height};
    for (float v : values)
        if (!finite(v)) return false;
    return frame.rect.size.width > 0 && frame.rect.size.height > 0 && frame.rect.origin.x >= 0 &&
           frame.rect.origin.y >= 0 && frame.originalSize.width > 0 && frame.originalSize.height > 0;
}

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// A frame that cannot be read is logged and skipped, so true means the list has the shape of an
// atlas, not that it holds usable frames. Both failing returns come before anything is stored,
// which leaves out empty.
bool parseAtlas(const char* xml, size_t size, AtlasDescription& out)
{
    out = AtlasDescription();
    PlistValue root;
    if (!parsePropertyList(xml, size, root) || root.type != PlistValue::Type::Dict) return false;
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->type != PlistValue::Type::Dict) return false;
    if (const PlistValue* metadata = root.find("metadata"); metadata && metadata->type == PlistValue::Type::Dict) {
        const PlistValue* file = metadata->find("textureFileName");
        if (!file || file->asString().empty()) file = metadata->find("realTextureFileName");
        if (file) out.textureFileName = file->asString();
    }
    for (const auto& [name, dict] : frames->dict) {
        AtlasFrame frame;
        if (!readFrame(name, dict, frame)) {
            log("atlas: frame %s is not readable", name.c_str());
            continue;
        }
        out.frames.push_back(std::move(frame));
    }
    return true;
}

SpriteFrameCache* SpriteFrameCache::instance()
{
    if (!g_instance) g_instance = new SpriteFrameCache();
    return g_instance;
}

void SpriteFrameCache::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

// The map holds raw pointers, so its own destructor would not give the references back.
SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    return addSpriteFramesWithFile(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture* texture)
{
    FilePaths* files = FilePaths::instance();
    // An atlas of the 4x set names its own 4x texture beside it.
    const std::string full = PictureSets::shared().fullPathFor(plist);
    if (full.empty()) {
        log("sprite frames: no file %s", plist.c_str());
        return false;
    }
    // Keyed by the resolved path, so two spellings that resolve to one file load it once. A
    // texture passed for a file already listed is not used.
    if (m_framesByFile.count(full)) return true;
    const std::vector<uint8_t> data = files->getFileData(full);
    AtlasDescription atlas;
    if (data.empty() || !parseAtlas(reinterpret_cast<const char*>(data.data()), data.size(), atlas)) {
        log("sprite frames: %s is not an atlas", full.c_str());
        files->noteUnreadableFile(plist);
        return false;
    }
    if (!texture) {
        std::string textureFile = atlas.textureFileName;
        if (textureFile.empty()) {
            textureFile = full;
            const size_t dot = textureFile.find_last_of('.');
            // The dot must come after the first character of the file name, so a dot in a
            // directory (/a.b/atlas) or a leading one (/a/.plist) does not cut the path. Without a
            // slash, npos + 1 wraps to 0 and the test still works.
            if (dot != std::string::npos && dot > textureFile.find_last_of('/') + 1) textureFile.erase(dot);
            textureFile += ".png";
        } else if (textureFile[0] != '/') {
            textureFile = directoryOf(full) + textureFile;
        }
        texture = TextureCache::instance()->addImage(textureFile);
        if (!texture) {
            log("sprite frames: no texture %s for %s", textureFile.c_str(), full.c_str());
            return false;
        }
    }
    return addFrames(plist, full, atlas, texture);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const std::string& fullPlistPath,
                                 const AtlasDescription& atlas, Texture* texture)
{
    // The entry is made before any frame is checked, so a file whose frames are all left out still
    // counts as loaded. texture must not be null.
    std::vector<std::string>& names = m_framesByFile[fullPlistPath];
    const float wide = float(texture->getPixelsWide()), high = float(texture->getPixelsHigh());
    for (const AtlasFrame& f : atlas.frames) {
        // A turned frame lies on its side in the texture.
        const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        // A rotated 20 x 40 frame at x = 90 covers 40 columns and ends at 130, outside a texture
        // 128 wide, though its upright width would end at 110.
        if (!(f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && w >= 0 && h >= 0 && f.rect.origin.x + w <= wide &&
              f.rect.origin.y + h <= high)) {
            log("sprite frames: %s: frame %s lies outside its %g x %g texture; left out", fullPlistPath.c_str(),
                f.name.c_str(), double(wide), double(high));
            FilePaths::instance()->noteUnreadableFile(plist + " (frame " + f.name + " outside its texture)");
            continue;
        }
        addSpriteFrame(make<SpriteFrame>(texture, f.rect, f.rotated, f.offset, f.originalSize), f.name);
        names.push_back(f.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) return;
    auto [it, inserted] = m_frames.emplace(name, nullptr);
    assignRetained(it->second, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        log("sprite frames: no frame named %s", name.c_str());
        return nullptr;
    }
    return it->second;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const
{
    auto it = m_frames.find(name);
    return it != m_frames.end() ? it->second : nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = m_frames.find(name);
    if (it == m_frames.end()) return;
    SpriteFrame* frame = it->second;
    // The entry goes before the reference, so the map does not hold a pointer to a frame that
    // release() has destroyed.
    m_frames.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    std::string full = PictureSets::shared().fullPathFor(plist);
    auto it = m_framesByFile.find(full.empty() ? plist : full);
    // Loaded from the other picture set (the screen changed density since): the same name there.
    for (auto other = m_framesByFile.begin(); it == m_framesByFile.end() && other != m_framesByFile.end(); ++other) {
        const std::string& key = other->first;
        // The slash test makes the match start at a whole path component: ui/a.plist matches
        // /x/ui/a.plist but not /x/gui/a.plist.
        if (key.size() > plist.size() && key.compare(key.size() - plist.size(), plist.size(), plist) == 0 &&
            key[key.size() - plist.size() - 1] == '/')
            it = other;
    }
    if (it == m_framesByFile.end()) return;
    // Moved out first because erasing the entry destroys the vector that the loop reads.
    const std::vector<std::string> names = std::move(it->second);
    m_framesByFile.erase(it);
    for (const std::string& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
    // A file that lost any of its frames is read again by the next addSpriteFramesWithFile.
    for (auto it = m_framesByFile.begin(); it != m_framesByFile.end();) {
        // A name counts as present whichever atlas last supplied it. An incomplete file loses its
        // entry while its surviving frames stay cached; reading it again replaces those with new
        // frames.
        bool complete = true;
        for (const std::string& name : it->second) complete = complete && m_frames.count(name);
        it = complete ? std::next(it) : m_framesByFile.erase(it);
    }
}

void SpriteFrameCache::removeSpriteFrames()
{
    // The cache is emptied before the first release, so code that runs when a frame dies finds no
    // entry for it.
    auto frames = std::move(m_frames);
    m_frames.clear();
    m_framesByFile.clear();
    for (auto& [name, frame] : frames) frame->release();
}

} // namespace engine
