// A texture to draw into: a GL framebuffer of width × height pixels, by default 1 pixel per design
// unit (a window-sharp one takes the window's pixels per unit), shown by its sprite (a child of
// this node, so the render texture is placed like any node: position, visibility, parent). Its
// size in design units is its pixels ÷ its pixels per unit.
//
// Drawing into it: begin() (or beginWithClear), visit nodes, end(). Between begin and end, world
// space is the texture's own, in design units: (0, 0) is its lower-left corner, and a unit covers
// pixelsPerUnit pixels; a node visited there is placed by its own transform only (pass the
// identity as parent transform, or use visitNode). begin/end pairs nest.
//
// Queued drawing: queueNode() records what a node would draw (the same quads, in order) and
// draws nothing yet; the queue is drawn into the texture, in one begin/end, the next time the
// pixels matter: when the render texture is visited (before its sprite shows them), begun,
// read (newImage, saveToFile, preserveContents) or drawQueued() is called. A painting tool that
// stamps on every touch move thus binds the framebuffer once a frame, not once a move. A clear
// drops what is queued.
//
// Context loss: preserveContents() keeps a CPU copy of the pixels (RenderTexture::preserveAll()
// before the context may go, e.g. when the app goes to the background); after a new context,
// recover() makes the framebuffer again and puts the copy back.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <memory>
#include <vector>

namespace engine {

class Image;
class Sprite;

class RenderTexture : public Node {
public:
    RenderTexture();

    // width × height pixels. Refuses a size that is not positive, a factor that is not, or when GL
    // cannot make the framebuffer.
    virtual bool init(int width, int height, Texture::PixelFormat format = Texture::PixelFormat::RGBA8888,
                      float pixelsPerUnit = 1.0f);
    ~RenderTexture() override;

    // Binds the framebuffer; what is drawn until end() lands in the texture.
    void begin();
    // begin(), then clears to (r, g, b, a), components 0–1, stored as given (textures hold
    // premultiplied colour, so pass r, g, b already multiplied by a for a plain tint).
    void beginWithClear(float r, float g, float b, float a);
    // Flushes what was drawn and binds what was bound before begin().
    void end();
    // Clears the whole texture at once (begin, clear, end).
    void clear(float r, float g, float b, float a);
    // Visits `node` into the texture (between begin and end), by the node's own transform.
    void visitNode(Node* node);

    // Records what `node` draws by its own transform, to be drawn into the texture later (see
    // above); needs no begin. The node may change or go afterwards: its quads are kept.
    void queueNode(Node* node);
    // Draws what is queued now (nothing queued does nothing).
    void drawQueued();
    bool hasQueued() const;
    // Draws the queue first, then this node and its sprite.
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

    // The sprite that shows the texture; a child of this node, owned by it.
    Sprite* getSprite() const { return m_sprite; }
    Texture* getTexture() const { return m_texture; }
    int getPixelsWide() const;
    int getPixelsHigh() const;
    float getPixelsPerUnit() const { return m_pixelsPerUnit; }

    // Copies a w × h block of `source`'s pixels, lower-left corner (sx, sy), into this texture
    // with its lower-left corner at (dx, dy), pixel for pixel whatever either factor is (no
    // sampling, no blending: what was there is replaced). Both textures' queues are drawn first.
    // The block is clipped to both textures; false when nothing is left or GL refuses.
    bool copyPixels(RenderTexture& source, int sx, int sy, int w, int h, int dx, int dy);

    // The pixels as an image (RGBA, premultiplied, rows top-down). Null on failure.
    Image* newImage() const;
    // Saves a PNG at `path` (as given): RGB without alpha, or straight RGBA. False (logged) on failure.
    bool saveToFile(const std::string& path, bool withAlpha = false) const;

    // --- context loss ---
    // Reads the pixels into a CPU copy kept until recover().
    void preserveContents();
    // After a new context: new framebuffer and texture, filled from the CPU copy (else cleared).
    bool recover();
    static void preserveAll();
    static void recoverAll();

protected:
    bool createFramebuffer();
    // begin() without drawing the queue first.
    void bindView();
    // Most quads queued before the queue is drawn on its own.
    static constexpr size_t kMaxQueuedQuads = 16384;
    bool restoreTexture(Texture& texture);
    Renderer* renderer() const;

    Texture* m_texture = nullptr;   // strong
    Sprite* m_sprite = nullptr;       // child (owned through the child list)
    Texture::PixelFormat m_format = Texture::PixelFormat::RGBA8888;
    float m_pixelsPerUnit = 1.0f;
    // The view drawing into the texture: its pixels, its size in design units as the world.
    RenderView view() const;
    unsigned m_framebuffer = 0;
    unsigned m_generation = 0;        // GL context generation of m_framebuffer
    std::vector<uint8_t> m_savedPixels; // CPU copy (RGBA, rows bottom-up, as GL reads them)

    class Queue;
    std::unique_ptr<Queue> m_queue;   // made on the first queueNode

    // What begin() replaced, restored by end().
    int m_previousFramebuffer = 0;
    bool m_drawing = false;
};

} // namespace engine
