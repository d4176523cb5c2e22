#include "engine/ui/ImageMenuItem.h"

#include "engine/scene/Sprite.h"
#include "engine/ui/StandInPicture.h"

namespace engine {

bool ImageMenuItem::init(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, MenuCallback callback)
{
    // Sprite::create logs what it cannot load. One picture is enough: a button missing its
    // pressed picture shows the normal one when pressed, and one missing its normal picture
    // shows the pressed one, so that a damaged file never takes a button away.
    Sprite* normal = make<Sprite>(normalFile);
    Sprite* selected = selectedFile.empty() ? nullptr : make<Sprite>(selectedFile);
    Sprite* disabled = disabledFile.empty() ? nullptr : make<Sprite>(disabledFile);
    if (!normal && selected) {
        normal = selected;
        selected = nullptr;
    }
    if (!normal && !normalFile.empty()) {
        // Neither picture: a plain drawn button of the picture's size still does the button's work.
        normal = makeStandInPicture(normalFile, false);
        selected = makeStandInPicture(normalFile, true);
    }
    if (!normal) return false;
    return SpriteMenuItem::init(normal, selected, disabled, std::move(callback));
}

} // namespace engine
