// Named sprite frames, fed from property-list atlases. The cache holds one reference to each frame.
//
// Atlas property lists: a root dictionary with "frames" (name → frame dictionary) and "metadata"
// ("format", "textureFileName", or "realTextureFileName"). Frame dictionaries, in pixels:
//   format 2/3: "frame" {{x,y},{w,h}}, "offset" {x,y}, "rotated", "sourceColorRect" {{x,y},{w,h}},
//               "sourceSize" {w,h}  (format 3 also: "textureRect", "spriteOffset", "spriteSize",
//               "spriteSourceSize", "textureRotated")
//   format 0/1: "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"
// A rotated frame is stored turned 90° clockwise; {w,h} is its upright size.
#pragma once

#include "engine/base/Geometry.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture;

// One frame as an atlas describes it (pixels).
struct AtlasFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct AtlasDescription {
    std::string textureFileName;   // as written in the metadata; empty if none
    std::vector<AtlasFrame> frames; // in the order of the file
};

// Parses an atlas property list (XML text). False (and `out` partly filled) when it is not one.
bool parseAtlas(const char* xml, size_t size, AtlasDescription& out);

class SpriteFrameCache {
public:
    static SpriteFrameCache* instance();
    static void destroyInstance();

    // Adds every frame of an atlas file (resolved through the search paths). Its texture is the
    // metadata's file name resolved beside the plist, or else the plist's name with ".png".
    // A file already added (with all its frames still there) is not read again. False (and a log line) when the plist or its
    // texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The frames of `plist` on a texture given by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, Texture* texture);
    // Retains `frame`; replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null (and a log line) when no frame has that name. Owned by the cache.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same without the log line: for callers that only ask whether a frame exists.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that the atlas file names (whatever texture they are on).
    void removeSpriteFramesFromFile(const std::string& plist);
    // Removes the frames nothing else holds (a frame just made belongs to the frame pool: drain first).
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    // A frame that does not lie wholly inside `texture` is left out, logged, and noted as an
    // unreadable file ("<plist> (frame <name> outside its texture)"), which --strict-assets names.
    bool addFrames(const std::string& plist, const std::string& fullPlistPath, const AtlasDescription& atlas,
                   Texture* texture);

    std::map<std::string, SpriteFrame*> m_frames;                  // strong
    std::map<std::string, std::vector<std::string>> m_framesByFile; // full plist path → names
};

} // namespace engine
