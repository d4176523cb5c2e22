// The wordless notice that a picture went to the pictures folder: the photo itself, small on a
// white frame, drops in over the game, rests, then shrinks away towards the bottom edge and is
// gone (3 s in all). It takes no touches; the game under it plays on.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Scene;
}

namespace pocketclinic::host {

class SavedNotice : public engine::Node {
public:
    // Over everything the scene shows.
    static constexpr int kZOrder = 9000;
    static constexpr float kSeconds = 3.0f;

    // Shows the PNG at `picture` over `scene` (the scene's tree owns the notice and it removes
    // itself when done). Null when the picture cannot be read.
    static SavedNotice* showOver(engine::Scene* scene, const std::string& picture);

private:
    SavedNotice() = default;
    bool initWithPicture(const std::string& picture);
};

} // namespace pocketclinic::host
