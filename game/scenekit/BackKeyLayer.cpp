#include "game/scenekit/BackKeyLayer.h"

#include "game/app/PlatformServices.h"
#include "game/scenekit/ParentalGate.h"

namespace clinic::kit {

bool BackKeyLayer::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void BackKeyLayer::onBackKey()
{
    // Back closes an open parental gate, as it closes a dialog, and asks nothing more.
    if (ParentalGate::cancelShown()) return;
    askExitQuestion();
}

} // namespace clinic::kit
