// The host side of the drawing studio: a scene that opens the studio over itself lends it a
// picture and gets the picture back with the new doodle when the studio closes.
//
// Opening: the host pushes StudioScene::scene(host) (no transition); it stays on the scene stack
// underneath and is shown again when the studio pops itself. A host that is a counted object (a
// layer) is retained by the studio until the studio is destroyed. Calls, all on the engine's thread:
//   1. while the studio's layer is built: backgroundNode(layer) once, then coverDoodleNode(layer) once;
//   2. while the studio is open: none;
//   3. when the player leaves (back button, or the Back key with no menu open): didDoodleFinish once,
//      then the studio pops itself and is destroyed.
//
// Node hand-over:
// - backgroundNode's node is taken out of its parent and becomes a child of the studio's layer,
//   centred on the drawing area (the studio's full size less its 97-unit top bar). The host must not
//   use it while the studio is open. It is moved without clean-up, so its actions keep running.
// - coverDoodleNode's node is taken out of its parent and painted once into the studio's fresh
//   canvas, centred on the drawing area; the studio holds a counted reference to it until it makes
//   the new doodle.
// - didDoodleFinish gets the node backgroundNode returned and a new doodle: a render texture of the
//   studio's full size, transparent where nothing was drawn, whose centre is the canvas centre,
//   made even when nothing was drawn. The studio still holds both during the call and releases
//   everything right after: the host takes its own reference or re-parents them before returning.
#pragma once

namespace engine {
class Layer;
class Node;
} // namespace engine

namespace clinic::studio {

class StudioSceneDelegate {
public:
    virtual ~StudioSceneDelegate() = default;
    // The picture to draw on, or null (the area under the canvas stays empty).
    virtual engine::Node* backgroundNode(engine::Layer* drawLayer) = 0;
    // The doodle an earlier visit produced, to be continued, or null (an empty canvas).
    virtual engine::Node* coverDoodleNode(engine::Layer* drawLayer) = 0;
    // The studio is closing: the picture back, and the new doodle (see above for who holds what).
    virtual void didDoodleFinish(engine::Node* background, engine::Node* doodle) = 0;
};

} // namespace clinic::studio
