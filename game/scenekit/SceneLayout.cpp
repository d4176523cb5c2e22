/*
 * Turns the window's size into scales and positions for layers laid out in the 320 × 480 frame,
 * and makes photos of nodes. Pinning applies the fit scale and shares out the spare room; the
 * window-edge helpers then measure in the pinned parent's space, so pinning has to come first.
 * saveScreenToFile draws at once but leaves reading back and writing to PictureWriter, so the file
 * can be counted on only when `done(true)` arrives; save and mail merely pass a path on.
 */
#include "game/scenekit/SceneLayout.h"

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "game/app/PictureSharing.h"
#include "game/scenekit/PhotoTarget.h"
#include "game/scenekit/PictureWriter.h"

#include <cstdio>

namespace clinic::kit {

namespace {

engine::Size windowSize() { return engine::SceneRunner::instance()->getWinSize(); }

} // namespace

float SceneLayout::calculateFitScaleTimes(const engine::Size& size)
{
    const engine::Size win = windowSize();
    // On a 320 × 600 window the design frame gives sx = 1 and sy = 1.25: fit takes 1 and leaves
    // 120 units of height free, while fill takes 1.25 and overflows sideways. Neither side of
    // `size` may be zero.
    const float sx = win.width / size.width, sy = win.height / size.height;
    return sx < sy ? sx : sy;
}

float SceneLayout::calculateFillScaleTimes(const engine::Size& size)
{
    const engine::Size win = windowSize();
    const float sx = win.width / size.width, sy = win.height / size.height;
    return sx > sy ? sx : sy;
}

// fx, fy: 0 pins to the left/bottom, 0.5 centres, 1 pins to the right/top.
void SceneLayout::pinLayer(engine::Node* layer, const engine::Size& size, float fx, float fy)
{
    const engine::Size win = windowSize();
    const float s = calculateFitScaleTimes(size);
    layer->setAnchorPoint(engine::Vec2(0, 0));
    layer->setScale(s);
    // The spare room times the fraction: for the design frame on a 360 × 480 window, s = 1 and 40
    // units are spare across, so fx = 0.5 gives x = 20 and fx = 1 gives x = 40. Along the side
    // that set the scale nothing is spare, and the fraction has no effect.
    layer->setPosition((win.width - s * size.width) * fx, (win.height - s * size.height) * fy);
}

void SceneLayout::scaleLayerToLeftbottom(engine::Node* layer, const engine::Size& size) { pinLayer(layer, size, 0, 0); }
void SceneLayout::scaleLayerToRightbottom(engine::Node* layer, const engine::Size& size) { pinLayer(layer, size, 1, 0); }
void SceneLayout::scaleLayerToLeftTop(engine::Node* layer, const engine::Size& size) { pinLayer(layer, size, 0, 1); }
void SceneLayout::scaleLayerToRightTop(engine::Node* layer, const engine::Size& size) { pinLayer(layer, size, 1, 1); }
void SceneLayout::scaleLayerToMiddleTop(engine::Node* layer, const engine::Size& size) { pinLayer(layer, size, 0.5f, 1); }
void SceneLayout::scaleLayerToMiddleBottom(engine::Node* layer, const engine::Size& size)
{
    pinLayer(layer, size, 0.5f, 0);
}

namespace {

// The window's left and right edges in the node's parent's space; false where they are the
// frame's edges (within a hair), so that nothing moves on shapes the frame fills across.
bool windowSpan(const engine::Node* node, float* left, float* right)
{
    const engine::Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return false;
    *left = parent->convertToNodeSpace(engine::Vec2(0, 0)).x;
    *right = parent->convertToNodeSpace(engine::Vec2(windowSize().width, 0)).x;
    constexpr float kHair = 0.01f;
    return *left < -kHair || *right > SceneLayout::kDesignFrame.width + kHair;
}

} // namespace

void SceneLayout::spanWindowWidth(engine::Node* node)
{
    float left, right;
    if (!windowSpan(node, &left, &right)) return;
    // With the frame centred on a 360 × 480 window, left = -20, right = 340 and k = 1.125: x = 0
    // moves to -20 and x = 160 stays. The sums start from the node's current place and scale, so a
    // second call would stretch it again.
    const float k = (right - left) / kDesignFrame.width;
    node->setPositionX(left + node->getPositionX() * k);
    node->setScaleX(node->getScaleX() * k);
}

void SceneLayout::fitUnderTop(engine::Node* layer, float contentTop, float topReserve)
{
    const engine::Size win = windowSize();
    // Compares width ÷ height with 320 ÷ 480 by cross-multiplying, with a little slack for float
    // error. A contentTop that is not positive is refused because it is a divisor below.
    if (!layer || !(contentTop > 0) || win.width * kDesignFrame.height <= win.height * kDesignFrame.width * 1.0001f)
        return;
    const float s = calculateFitScaleTimes(kDesignFrame);
    const float room = win.height - s * topReserve;
    if (s * contentTop <= room) return;
    // On a 360 × 480 window s = 1; contentTop 452 and topReserve 40 leave a room of 440, so the
    // scale becomes 440 / 452, about 0.973, and x, about 24.2, centres the narrower frame.
    const float fitted = room / contentTop;
    layer->setScale(fitted);
    layer->setPosition((win.width - fitted * kDesignFrame.width) * 0.5f, 0);
}

void SceneLayout::moveToWindowRight(engine::Node* node)
{
    float left, right;
    if (!windowSpan(node, &left, &right)) return;
    node->setPositionX(node->getPositionX() + right - kDesignFrame.width);
}

engine::Vec2 SceneLayout::getLocationByTouchesInNode(const engine::TouchSet& touches, engine::Node* node)
{
    if (touches.empty() || !node) return {};
    const engine::Vec2 gl = engine::SceneRunner::instance()->convertToGL(touches.front()->getLocationInView());
    return node->convertToNodeSpace(gl);
}

void SceneLayout::changeZOrderForNode(engine::Node* node, int z)
{
    engine::Node* parent = node ? node->getParent() : nullptr;
    if (!parent) return;
    // The parent may hold the last reference, so the node is kept alive between its removal and
    // its re-insertion.
    node->retain();
    node->removeFromParentAndCleanup(true);
    parent->addChild(node, z);
    node->release();
}

engine::Size SceneLayout::sizeOf(const engine::Node* node) { return node ? node->getContentSize() : engine::Size(); }

std::string SceneLayout::convertIntToString(int32_t value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    return text;
}

SceneLayout::PhotoSize SceneLayout::photoSize()
{
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    const engine::Size win = windowSize();
    // The window's pixels of the game (its bars left out), the longer side at most kMaxPhotoSide.
    float pixelsPerUnit = std::max(runner->getScaleX(), 1e-3f);
    // A 320 × 568.89 window at 4.5 pixels a unit would be 2560 high; the factor 2048 / 2560 brings
    // that to 3.6 and the photo to 1152 × 2048, its shape kept.
    const float longer = std::max(win.width, win.height) * pixelsPerUnit;
    if (longer > kMaxPhotoSide) pixelsPerUnit *= kMaxPhotoSide / longer;
    // Window sizes in units carry float error (568.89 × 3.375 is 1919.9998): that is 1920 pixels.
    auto whole = [pixelsPerUnit](float units) { return std::max(1, int(std::floor(units * pixelsPerUnit + 1e-2f))); };
    return {whole(win.width), whole(win.height), pixelsPerUnit};
}

bool SceneLayout::saveScreenToFile(const std::string& name, const std::vector<engine::Node*>& nodes,
                                   std::function<void(bool saved)> done)
{
    const engine::Size win = windowSize();
    const PhotoSize photo = photoSize();
    engine::RefPtr<PhotoTarget> target = engine::make<PhotoTarget>(photo.pixelsWide, photo.pixelsHigh,
                                                                   engine::Texture::PixelFormat::RGBA8888, photo.pixelsPerUnit);
    if (!target) return false;
    target->setPosition(win.width * 0.5f, win.height * 0.5f);
    target->begin();
    for (engine::Node* node : nodes)
        if (node) target->visitNode(node);
    target->end();

    // Read back over the next frames, then encoded and written off the frame.
    const std::string path = engine::FilePaths::instance()->getWritablePath() + name;
    // The callback runs after this function has returned, so it holds its own copy of the path and
    // takes over `done`, which may be empty.
    PictureWriter::write(target.get(), path, false, [path, done = std::move(done)](bool saved) {
        if (!saved) engine::log("SceneLayout: could not write %s", path.c_str());
        if (done) done(saved);
    });
    return true;
}

void SceneLayout::save(engine::Ref* sender)
{
    save(sender, convertIntToString(PictureSharing::pictureCounter()) + ".png");
}

void SceneLayout::save(engine::Ref*, const std::string& name)
{
    PictureSharing::saveToAlbumWithFile(engine::FilePaths::instance()->getWritablePath() + name);
}

void SceneLayout::mail(engine::Ref*)
{
    engine::TextureCache::instance()->removeUnusedTextures();
    PictureSharing::shareByEmailWithFile(engine::FilePaths::instance()->getWritablePath() + "screen.png");
}

} // namespace clinic::kit
