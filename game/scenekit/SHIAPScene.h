// Base of every game scene's layer: the Back key of SHKeyPadScence, and a texture clean-up so that
// pictures only the previous scene used are freed before this one loads its own.
#pragma once

#include "game/scenekit/SHKeyPadScence.h"

class SHIAPScene : public SHKeyPadScence {
public:
    bool init() override;
};
