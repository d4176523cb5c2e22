// A nine-patch picture: corners drawn at their own size, edges stretched along one axis, the
// centre stretched along both, so the picture fills any preferred size without distorting its
// corners. Made from a picture file or a sprite frame (trimmed and rotated atlas frames included).
//
// Cap insets: the stretchable centre rectangle in the untrimmed picture, design units, origin at
// the picture's top-left corner. Left cap = x, top cap = y, right cap = width − maxX, bottom cap =
// height − maxY. A zero rectangle (the default) means the middle third on each axis. When the
// preferred size is smaller than two caps, the caps shrink in proportion and the centre vanishes.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture;

class NinePatchSprite : public Node {
public:
    // All autoreleased; null (and a log line) when the picture or frame cannot be had.
    // An empty nine-patch: draws nothing (a button without a background picture).
    static NinePatchSprite* create();
    static NinePatchSprite* create(const std::string& fileName, const Rect& capInsets = Rect());
    static NinePatchSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // A frame of the sprite-frame cache.
    static NinePatchSprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect());

    bool init() override;
    virtual bool initWithFile(const std::string& fileName, const Rect& capInsets = Rect());
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    virtual bool initWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect());
    ~NinePatchSprite() override;

    // Shows another picture; keeps the preferred size (or takes the picture's size when none was set).
    void setSpriteFrame(SpriteFrame* frame);
    // Strong reference, null when empty.
    SpriteFrame* getSpriteFrame() const { return m_frame; }

    // The size drawn, design units; the same as the content size.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_contentSize; }
    void setContentSize(const Size& size) override;
    // The picture's own (untrimmed, unscaled) size in design units; zero when empty.
    Size getOriginalSize() const;

    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return m_capInsets; }

    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    BlendFunc getBlendFunc() const { return m_blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The quads draw() sends, in the node's own space (before nodeToWorld); up to nine.
    const std::vector<Quad>& getQuads() const;

protected:
    NinePatchSprite();
    void rebuildQuads() const;

    SpriteFrame* m_frame = nullptr;   // strong
    Rect m_capInsets;
    BlendFunc m_blend;
    mutable std::vector<Quad> m_quads;   // node space, white; rebuilt when dirty
    mutable bool m_dirty = true;
};

} // namespace engine
