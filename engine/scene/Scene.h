// The root of what the director shows: a window-sized node placed by its lower-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene() = default;

    // Content size: the director's window size (design units).
    bool init() override;
};

} // namespace engine
