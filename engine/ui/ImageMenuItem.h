// A menu item from picture files: normal, selected and (optionally) disabled.
#pragma once

#include "engine/ui/SpriteMenuItem.h"

#include <string>

namespace engine {

class ImageMenuItem : public SpriteMenuItem {
public:
    // Files go through the texture cache; an empty name leaves that image out, and so does a
    // picture that cannot be loaded (with a log line); without its normal picture the pressed one
    // stands in; with neither, a plain drawn button of the picture's size (makeStandInPicture).
    // Autoreleased; null only without a normal file name or a GL context.
    static ImageMenuItem* create(const std::string& normalFile, const std::string& selectedFile, MenuCallback callback);
    static ImageMenuItem* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, MenuCallback callback);
    virtual bool initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, MenuCallback callback);

protected:
    ImageMenuItem() = default;
};

} // namespace engine
