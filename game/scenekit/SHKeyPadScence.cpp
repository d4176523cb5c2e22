#include "game/scenekit/SHKeyPadScence.h"

#include "game/app/DDJniBridge.h"
#include "game/scenekit/SHParentGate.h"

bool SHKeyPadScence::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void SHKeyPadScence::onBackKey()
{
    // Back closes an open parental gate, as it closes a dialog, and asks nothing more.
    if (SHParentGate::cancelShown()) return;
    showExitConfirmDlgJNI();
}
