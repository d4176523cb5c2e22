// A modal card over the whole window: the window dimmed, a card picture in its middle, and every
// touch taken one by one ahead of the game and swallowed, so nothing under the card reacts. The
// parental gate and the hosts' drawn exit question are built on it.
#pragma once

namespace engine {
class Layer;
class Sprite;
} // namespace engine

namespace clinic::kit {

class ModalCard {
public:
    // Makes `layer` window-sized, dims the window under it, puts the card `picture` in its middle
    // (a child of `layer`, z 1, over the dim) and has `layer` take and swallow every touch at
    // `touchPriority`. Returns the card, or null when its picture is missing.
    static engine::Sprite* addTo(engine::Layer* layer, const char* picture, int touchPriority);
};

} // namespace clinic::kit
