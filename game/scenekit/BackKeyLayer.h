// The layer every game scene's layer derives from: it owns the Back key, which asks the host's
// platform services whether to quit.
#pragma once

#include "engine/scene/Layer.h"

namespace clinic::kit {

class BackKeyLayer : public engine::Layer {
public:
    // Initialises as a plain layer and enables the keypad.
    bool init() override;

    // Closes the parental gate when one shows; otherwise shows the platform's exit-confirmation
    // dialog, whose decision it is whether the app quits.
    void onBackKey() override;
    void onMenuKey() override {}
};

} // namespace clinic::kit
