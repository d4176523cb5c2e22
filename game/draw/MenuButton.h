// A control button for menus and pop layers: a plain control button whose touch priority is −128,
// the priority of menus and pop layers, so it keeps working inside a pop layer that swallows
// every other touch. The drawing studio's buttons play no sound.
#pragma once

#include "engine/ui/Button.h"

#include <string>

namespace engine {
class Label;
class NinePatchSprite;
} // namespace engine

namespace clinic::studio {

class MenuButton : public engine::Button {
public:
    static constexpr int kTouchPriority = -128;

    MenuButton() = default;
    // As the control button's own, then at the menus' priority. With no arguments, an empty
    // button: no title, an empty background.
    bool init() override;
    bool init(engine::NinePatchSprite* background) override;
    bool init(engine::Label* title, engine::NinePatchSprite* background) override;
    bool init(const std::string& title, const std::string& fontName, float fontSize) override;

private:
    bool atMenuPriority(bool made);
};

} // namespace clinic::studio
