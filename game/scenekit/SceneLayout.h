// Layout and touch helpers shared by every scene: fit/fill scales of the 320 × 480 frame, pinning a
// content layer to a corner or an edge of the window, touch points in a node's space, and the
// screenshot and sharing calls of the result scene.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Touch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Layer;
class Node;
class Ref;
} // namespace engine

namespace clinic::kit {

class SceneLayout {
public:
    // The nominal frame every scene lays out in, design units.
    static constexpr engine::Size kDesignFrame{320, 480};
    // The fill scale of the design frame on a 9:16 window (320 × 568.9 units), the tallest shape
    // whose backgrounds are zoomed to fill; taller windows extend them instead.
    static constexpr float kTallestFillScale = (320.0f * 16 / 9) / 480;

    // The smaller (fit) or larger (fill) of window width ÷ size width and window height ÷ size height.
    static float calculateFitScaleTimes(const engine::Size& size);
    static float calculateFillScaleTimes(const engine::Size& size);

    // Anchor (0, 0), scale = fit scale of `size`, position so the scaled frame touches the named
    // corner or edge of the window.
    static void scaleLayerToLeftbottom(engine::Node* layer, const engine::Size& size);
    static void scaleLayerToRightbottom(engine::Node* layer, const engine::Size& size);
    static void scaleLayerToLeftTop(engine::Node* layer, const engine::Size& size);
    static void scaleLayerToRightTop(engine::Node* layer, const engine::Size& size);
    static void scaleLayerToMiddleTop(engine::Node* layer, const engine::Size& size);
    static void scaleLayerToMiddleBottom(engine::Node* layer, const engine::Size& size);

    // On a window wider than 2:3 a pinned layer is scaled to fit the height and leaves bands of
    // background beside the frame. These two reach from a node's frame position to the window's
    // edges; they need the node's parent to be in its pinned layer already, and do nothing where
    // the frame spans the window's width (2:3 and every taller window).
    // A picture drawn across the frame's width: stretched sideways to the window's width.
    static void spanWindowWidth(engine::Node* node);
    // A node kept against the frame's right edge: moved as far right as the window reaches.
    static void moveToWindowRight(engine::Node* node);

    // The height in the frame that the patients' hair reaches in their full-frame body pictures
    // (the tallest, Cole's); the top strip's lower edge is 40 units lower.
    static constexpr float kPatientHairTop = 452;
    // On a window wider than 2:3, a layer pinned to the bottom whose content reaches `contentTop`
    // (frame units) is scaled down a little more, and centred, until that top clears the
    // `topReserve` frame units under the window's top that the top strip covers. On 2:3 and
    // taller windows (where the top strip moves up out of the way) it is left as it is.
    static void fitUnderTop(engine::Node* layer, float contentTop, float topReserve);

    // One touch of the set (the first), from view coordinates into `node`'s space.
    static engine::Vec2 getLocationByTouchesInNode(const engine::TouchSet& touches, engine::Node* node);
    // Re-inserts `node` under its parent with z-order `z` (with clean-up: its actions stop).
    static void changeZOrderForNode(engine::Node* node, int z);
    static std::string convertIntToString(int32_t value);
    static bool isGlVersionCorrect() { return true; }
    // The node's content size; zero for null (a picture that could not be loaded), so that layout
    // formulas stay finite when a picture is missing.
    static engine::Size sizeOf(const engine::Node* node);

    // A photo's pixels: the window's (the game's part of it), the longer side capped at
    // kMaxPhotoSide, and the pixels per design unit that makes them.
    static constexpr float kMaxPhotoSide = 2048;
    struct PhotoSize {
        int pixelsWide = 0, pixelsHigh = 0;
        float pixelsPerUnit = 1;
    };
    static PhotoSize photoSize();
    // Renders `nodes` in order into a window-sized picture (photoSize()) now, reads it back over the
    // next frames, and writes it as an RGB PNG named `name` in the writable directory off the game's
    // thread (PictureWriter): `done(saved)` runs on the engine thread in a later frame, once the
    // file is complete or has failed. False, and no call, when the picture cannot be rendered.
    static bool saveScreenToFile(const std::string& name, const std::vector<engine::Node*>& nodes,
                                 std::function<void(bool saved)> done);
    // Hands writable directory + "CAKE_PICTURE" + ".png" to the album.
    static void save(engine::Ref* sender);
    // Hands writable directory + `name` to the album: the name the picture was just written under,
    // read once, since an album answer may count the picture counter up at any moment.
    static void save(engine::Ref* sender, const std::string& name);
    // Hands writable directory + "screen.png" to the mail composer.
    static void mail(engine::Ref* sender);

private:
    static void pinLayer(engine::Node* layer, const engine::Size& size, float fx, float fy);
};

} // namespace clinic::kit
