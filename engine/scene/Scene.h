// The root of what the scene runner shows: a window-sized node placed by its lower-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    Scene() = default;

    // Content size: the scene runner's window size (design units).
    bool init() override;
};

} // namespace engine
