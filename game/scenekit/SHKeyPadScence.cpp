#include "game/scenekit/SHKeyPadScence.h"

#include "game/app/DDJniBridge.h"

bool SHKeyPadScence::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    return true;
}

void SHKeyPadScence::keyBackClicked() { showExitConfirmDlgJNI(); }
